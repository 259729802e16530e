#pragma once
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class VehicleControllerBase;
}

namespace engine::kits {

// The turbo's whistle over the engine: one looping source whose pitch and volume rise with the
// engine's speed and load, scaled by a master volume. It sounds while its object is active.
class TurboSound : public Component {
public:
    audio::AudioClipPtr clip;
    std::shared_ptr<audio::AudioMixerGroup> output;
    float masterVolume = 1.0f;
    float minPitch = 0.8f;
    float maxPitch = 1.8f;

    audio::AudioSource* source() const { return source_.get(); }

    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    Ref<VehicleControllerBase> vehicle_;
    Ref<audio::AudioSource> source_;
};

}  // namespace engine::kits
