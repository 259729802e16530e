#pragma once
// The engine-sound synthesizer of a car: looping recordings of the engine at a few engine speeds,
// each on its own audio source, crossfaded by the engine speed of the vehicle controller above it
// and pitched to match it; the engine's load makes it louder. Silent while the engine is off.
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class VehicleControllerBase;
}

namespace engine::kits {

class EngineSoundSynth : public Component {
public:
    struct Layer {
        audio::AudioClipPtr clip;
        // The engine speed the recording was made at.
        float rpm = 1000;
    };
    // Authored, in rising engine speed.
    std::vector<Layer> layers;
    std::shared_ptr<audio::AudioMixerGroup> output;
    // Loudness of the whole engine (0..1), and the share of it that needs the engine under load.
    float masterVolume = 1.0f;
    float loadVolume = 0.5f;
    // Pitch bounds of any layer.
    float minPitch = 0.5f;
    float maxPitch = 2.0f;

    VehicleControllerBase* vehicle() const { return vehicle_.get(); }
    // The sources the layers play on, one per layer with a clip, made when the synthesizer starts.
    std::vector<audio::AudioSource*> sources() const;
    // The engine speed and load last heard.
    float rpm() const { return rpm_; }
    float load() const { return load_; }

    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void Build();
    Ref<VehicleControllerBase> vehicle_;
    std::vector<Ref<audio::AudioSource>> sources_;
    std::vector<size_t> layerOf_;
    bool built_ = false;
    float rpm_ = 0;
    float load_ = 0;
};

}  // namespace engine::kits
