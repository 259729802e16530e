/*
 * Plays one main clip and a list of one-shots per source, with the state split in two. The main
 * clip's position and flags live in the device's clock for this source, while the one-shots stay
 * in the source itself. Starting a sound fills in that state and records it; the device's tick
 * then moves it on and calls back when the clip ends or one-shots need advancing.
 */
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

void AudioSource::SetPitch(float value) {
    pitch_ = value;
    // The clock takes the pitch's size, so a pitch of -2 still moves forward and ends after half
    // the clip's length.
    AudioDevice::ClockOf(*this).rate = std::fabs(value);
}

void AudioSource::SetLoop(bool value) {
    loop_ = value;
    AudioDevice::ClockOf(*this).loop = value;
}

void AudioSource::Play() {
    if (!CanPlay("Play")) return;
    if (!clip_) {
        EndClip();
        return;
    }
    // Held apart from clip_, so a SetClip during playback leaves the current sound alone until the
    // next Play.
    playing_ = clip_;
    AudioDevice::SourceClock& clock = AudioDevice::ClockOf(*this);
    clock.position = 0;
    clock.length = clip_->length();
    clock.startFrame = Time::frameCount();
    clock.playing = true;
    AudioDevice::Record({name(), clip_->name(), audibleVolume(), pitch_, false, Time::frameCount()});
}

void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
    if (!clip) {
        Log::Warning("AudioSource.PlayOneShot was called with a null clip (" + name() + ")");
        return;
    }
    if (!CanPlay("PlayOneShot")) return;
    oneShots_.push_back(Voice{clip, 0.0f, volumeScale, true, Time::frameCount()});
    // The tick calls AdvanceOneShots only while this flag is set, so it must be true whenever the
    // list has entries.
    AudioDevice::ClockOf(*this).oneShots = true;
    AudioDevice::Record(
        {name(), clip->name(), audibleVolume() * volumeScale, pitch_, true, Time::frameCount()});
}

void AudioSource::Stop() {
    EndClip();
    oneShots_.clear();
    AudioDevice::ClockOf(*this).oneShots = false;
}

bool AudioSource::isPlaying() const {
    return AudioDevice::ClockOf(*this).playing || !oneShots_.empty();
}

float AudioSource::time() const {
    const AudioDevice::SourceClock& clock = AudioDevice::ClockOf(*this);
    return clock.playing ? clock.position : 0.0f;
}

std::vector<AudioSource::Voice> AudioSource::voices() const {
    std::vector<Voice> out;
    const AudioDevice::SourceClock& clock = AudioDevice::ClockOf(*this);
    if (clock.playing) out.push_back(Voice{playing_, clock.position, 1.0f, false, clock.startFrame});
    out.insert(out.end(), oneShots_.begin(), oneShots_.end());
    return out;
}

float AudioSource::audibleVolume() const {
    if (mute_) return 0.0f;
    float gain = volume_ * AudioListener::volume();
    if (group_) gain *= group_->effectiveVolume();
    return gain;
}

// Shared by Stop, a Play without a clip and the tick. Rate and loop are left as they are, so they
// still hold for the next Play.
void AudioSource::EndClip() {
    playing_.reset();
    AudioDevice::SourceClock& clock = AudioDevice::ClockOf(*this);
    clock.playing = false;
    clock.position = 0;
    clock.startFrame = 0;
}

void AudioSource::AdvanceOneShots(float seconds, long frame) {
    for (auto& voice : oneShots_)
        if (voice.startFrame != frame) voice.position += seconds;
    // With steps of 0.2, a 0.3 second clip stands at 0.2, then 0.4, and goes on the second
    // advance.
    std::erase_if(oneShots_, [](const Voice& v) { return v.position >= v.clip->length(); });
    if (oneShots_.empty()) AudioDevice::ClockOf(*this).oneShots = false;
}

void AudioSource::OnEnable() {
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

}  // namespace engine::audio
