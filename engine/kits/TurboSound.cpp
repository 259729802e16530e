/*
 * Creates a silent looping source in Start and drives it in each Update. The pitch follows the
 * share of maximum RPM alone, while the volume also takes in load and master volume.
 */
#include "engine/kits/TurboSound.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/vehicle/VehicleControllerBase.h"

namespace engine::kits {

void TurboSound::Start() {
    vehicle_ = GetComponentInParent<VehicleControllerBase>();
    if (source_ || !clip) return;
    auto& source = gameObject().AddComponent<audio::AudioSource>();
    source.SetPlayOnAwake(false);
    source.SetLoop(true);
    source.SetVolume(0);
    source.SetClip(clip);
    source.SetOutputAudioMixerGroup(output);
    source_ = &source;
}

void TurboSound::Update() {
    if (!source_) return;
    VehicleControllerBase* car = vehicle_.get();
    // The test of maxEngineRPM guards the division below; without a running engine the share is 0
    // and the source stops.
    bool running = car && car->engineRunning && car->maxEngineRPM > 0;
    float share = running ? Mathf::Clamp01(car->engineRPM / car->maxEngineRPM) : 0.0f;
    float load = running ? car->engineLoad() : 0.0f;
    float volume = masterVolume * share * load;
    source_->SetVolume(volume);
    // At half the maximum RPM, the default range gives a pitch of 1.3.
    source_->SetPitch(Mathf::Lerp(minPitch, maxPitch, share));
    if (volume > 0 && !source_->isPlaying()) source_->Play();
    if (volume <= 0 && source_->isPlaying()) source_->Stop();
}

void TurboSound::OnDisable() {
    if (source_) source_->Stop();
}

}  // namespace engine::kits
