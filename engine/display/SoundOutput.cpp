/*
 * Mirrors the engine's playing voices as OpenAL sources. Open starts the device and makes its
 * context current, which the later OpenAL calls rely on. Update then compares the engine's voices
 * with the map of device voices: a new one gets a source and a buffer, a known one gets fresh gain
 * and pitch, and one that is gone is stopped and deleted. Buffers are synthesized at a clip name's
 * first use and kept until the destructor.
 */
#include "engine/display/SoundOutput.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine::display {

namespace {
constexpr float kPi = 3.14159265f;

// Only the name is lowered, so the word must be given in lower case: "horn" is found in "BigHorn".
bool Has(const std::string& name, const char* word) {
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return lower.find(word) != std::string::npos;
}
}  // namespace

std::vector<std::int16_t> SoundOutput::Synthesize(const std::string& clipName, float length) {
    // Loops are a short cycle of their sound; one-shots last their clip's length (at most 4 s).
    const bool engine = Has(clipName, "engine") || Has(clipName, "rpm") || Has(clipName, "idle");
    const bool horn = Has(clipName, "horn");
    const bool music = Has(clipName, "music") || Has(clipName, "theme") || Has(clipName, "song");
    const bool click = Has(clipName, "click") || Has(clipName, "button") || Has(clipName, "tap");
    // One second holds whole cycles of the engine tones (110 and 220 Hz) and of the horn tones
    // (440 and 554 Hz), so these loops join without a jump. A chime of length 0 is raised to 0.05
    // s, which gives 1102 samples.
    float seconds = engine || horn ? 1.0f : music ? 8.0f : std::clamp(length, 0.05f, 4.0f);
    if (click) seconds = std::min(seconds, 0.06f);
    const int count = std::max(1, static_cast<int>(seconds * kRate));
    std::vector<std::int16_t> samples(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / kRate;
        float v = 0;
        if (engine) {
            // A rough hum: a low sawtooth with a little of its octave; pitch follows the source.
            const float saw = 2 * std::fmod(t * 110.0f, 1.0f) - 1;
            v = 0.35f * saw + 0.15f * std::sin(2 * kPi * 220.0f * t);
        } else if (horn) {
            v = 0.25f * ((std::sin(2 * kPi * 440 * t) > 0 ? 1.0f : -1.0f) +
                         (std::sin(2 * kPi * 554 * t) > 0 ? 1.0f : -1.0f));
        } else if (music) {
            static constexpr float kNotes[8] = {261.6f, 329.6f, 392.0f, 523.3f,
                                                392.0f, 329.6f, 293.7f, 349.2f};
            // Two notes a second: the eight notes take 4 s, so the 8 s clip plays them twice. At t
            // = 1.25, t * 2 is 2.5, which is note 2 (392 Hz), half over.
            const int step = static_cast<int>(t * 2) % 8;
            const float inNote = std::fmod(t * 2, 1.0f);
            v = 0.3f * std::sin(2 * kPi * kNotes[step] * t) * std::exp(-3 * inNote);
        } else if (click) {
            v = 0.6f * std::sin(2 * kPi * 1800 * t) * std::exp(-t * 90);
        } else {
            // Dividing by the length makes a chime of 0.05 s and one of 4 s fade alike, to exp(-6)
            // or about 0.25 % at the end.
            v = 0.4f * std::sin(2 * kPi * 660 * t) * std::exp(-t * 6 / seconds);
        }
        // The clamp keeps the product within 16 bits, where the cast is well defined.
        samples[static_cast<size_t>(i)] = static_cast<std::int16_t>(std::clamp(v, -1.0f, 1.0f) * 32000);
    }
    return samples;
}

std::unique_ptr<SoundOutput> SoundOutput::Open() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        Log::Info("SoundOutput: no sound device; sound stays silent");
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        Log::Error("SoundOutput: the sound device did not start; sound stays silent");
        // The context belongs to the device, so it goes before the device is closed.
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    std::unique_ptr<SoundOutput> output(new SoundOutput());
    output->device_ = device;
    output->context_ = context;
    const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    output->deviceName_ = name ? name : "";
    Log::Info("SoundOutput: playing on " + output->deviceName_);
    return output;
}

SoundOutput::~SoundOutput() {
    // Sources go before buffers, since OpenAL refuses to delete a buffer that a source still uses.
    // Both need the context, so it is released last.
    for (auto& [key, voice] : voices_) {
        alSourceStop(voice.source);
        alDeleteSources(1, &voice.source);
    }
    for (auto& [name, buffer] : buffers_) alDeleteBuffers(1, &buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context_));
    alcCloseDevice(static_cast<ALCdevice*>(device_));
}

unsigned SoundOutput::BufferFor(const std::string& clipName, float length) {
    // The name alone is the key, so the length given at the first use decides the samples for
    // later ones.
    if (auto it = buffers_.find(clipName); it != buffers_.end()) return it->second;
    const auto samples = Synthesize(clipName, length);
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, AL_FORMAT_MONO16, samples.data(),
                 static_cast<ALsizei>(samples.size() * sizeof(std::int16_t)), kRate);
    buffers_[clipName] = buffer;
    return buffer;
}

void SoundOutput::Update() {
    for (auto& [key, voice] : voices_) voice.seen = false;
    for (audio::AudioSource* source : FindObjectsOfType<audio::AudioSource>()) {
        if (!source->isActiveAndEnabled()) continue;
        const float volume = source->audibleVolume();
        bool first = true;
        for (const auto& v : source->voices()) {
            if (!v.clip) continue;
            // Only the source's first voice with a clip can loop, and not when it is a one-shot.
            const bool looping = first && !v.oneShot && source->loop();
            first = false;
            auto key =
                std::make_tuple(static_cast<const audio::AudioSource*>(source), v.clip->name(), v.startFrame);
            // The start frame in the key tells a restarted clip from its earlier run, so the
            // restart gets a new device voice.
            auto [it, added] = voices_.try_emplace(key);
            Voice& voice = it->second;
            voice.seen = true;
            if (added) {
                alGenSources(1, &voice.source);
                alSourcei(voice.source, AL_BUFFER,
                          static_cast<ALint>(BufferFor(v.clip->name(), v.clip->length())));
                // Relative to the listener and left at the default position of zero, the voice has
                // no distance or direction of its own; its loudness follows the gain below.
                alSourcei(voice.source, AL_SOURCE_RELATIVE, AL_TRUE);
                alSourcei(voice.source, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
                alSourcePlay(voice.source);
            }
            alSourcef(voice.source, AL_GAIN, std::clamp(volume * v.volumeScale, 0.0f, 1.0f));
            alSourcef(voice.source, AL_PITCH, std::clamp(source->pitch(), 0.25f, 4.0f));
        }
    }
    // An unseen voice has ended, or its source is disabled or gone. A source enabled again gets a
    // new device voice, which plays from the clip's start.
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (it->second.seen) {
            ++it;
            continue;
        }
        alSourceStop(it->second.source);
        alDeleteSources(1, &it->second.source);
        it = voices_.erase(it);
    }
}

}  // namespace engine::display
