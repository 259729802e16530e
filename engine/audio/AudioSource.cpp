#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine::audio {

AudioSource::AudioSource() {
    AudioDevice::Register(this);
}

AudioSource::~AudioSource() {
    AudioDevice::Unregister(this);
}

void AudioSource::SetVolume(float value) {
    volume_ = std::clamp(value, 0.0f, 1.0f);
}

bool AudioSource::CanPlay(const char* operation) const {
    if (isActiveAndEnabled()) return true;
    Log::Warning(std::string("AudioSource.") + operation + ": can not play a disabled audio source (" +
                 name() + ")");
    return false;
}

void AudioSource::Play() {
    if (!CanPlay("Play")) return;
    if (!clip_) {
        mainPlaying_ = false;
        return;
    }
    main_ = Voice{clip_, 0.0f, 1.0f, false, Time::frameCount()};
    mainPlaying_ = true;
    AudioDevice::Record({name(), clip_->name(), audibleVolume(), pitch_, false, Time::frameCount()});
}

void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
    if (!clip) {
        Log::Warning("AudioSource.PlayOneShot was called with a null clip (" + name() + ")");
        return;
    }
    if (!CanPlay("PlayOneShot")) return;
    oneShots_.push_back(Voice{clip, 0.0f, volumeScale, true, Time::frameCount()});
    AudioDevice::Record(
        {name(), clip->name(), audibleVolume() * volumeScale, pitch_, true, Time::frameCount()});
}

void AudioSource::Stop() {
    mainPlaying_ = false;
    main_ = Voice{};
    oneShots_.clear();
}

bool AudioSource::isPlaying() const {
    return mainPlaying_ || !oneShots_.empty();
}

float AudioSource::time() const {
    return mainPlaying_ ? main_.position : 0.0f;
}

std::vector<AudioSource::Voice> AudioSource::voices() const {
    std::vector<Voice> out;
    if (mainPlaying_) out.push_back(main_);
    out.insert(out.end(), oneShots_.begin(), oneShots_.end());
    return out;
}

float AudioSource::audibleVolume() const {
    if (mute_) return 0.0f;
    float gain = volume_ * AudioListener::volume();
    if (group_) gain *= group_->effectiveVolume();
    return gain;
}

void AudioSource::Advance(float seconds, long frame) {
    const float step = seconds * std::fabs(pitch_);
    // A voice started in this frame begins counting with the next frame.
    if (mainPlaying_ && main_.startFrame != frame) {
        main_.position += step;
        const float length = main_.clip->length();
        if (main_.position >= length) {
            if (loop_ && length > 0)
                main_.position = std::fmod(main_.position, length);
            else {
                mainPlaying_ = false;
                main_ = Voice{};
            }
        }
    }
    for (auto& voice : oneShots_)
        if (voice.startFrame != frame) voice.position += step;
    std::erase_if(oneShots_, [](const Voice& v) { return v.position >= v.clip->length(); });
}

void AudioSource::OnEnable() {
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

}  // namespace engine::audio
