#pragma once
// The city's background sound: looping layers (traffic hum, people, distant horns) that sound
// while the mixer component is enabled and fall silent when it is disabled.
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine::kits {

class CityAmbientMixer : public Component {
public:
    struct Layer {
        audio::AudioClipPtr clip;
        float volume = 1.0f;
    };
    // Authored.
    std::vector<Layer> layers;
    std::shared_ptr<audio::AudioMixerGroup> output;

    // Whether any layer sounds.
    bool isPlaying() const;
    // The sources the layers play on, one per layer with a clip, made when the mixer is enabled.
    std::vector<audio::AudioSource*> sources() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<Ref<audio::AudioSource>> sources_;
    size_t builtLayers_ = 0;
};

}  // namespace engine::kits
