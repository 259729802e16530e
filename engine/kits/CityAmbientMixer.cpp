/*
 * Plays a set of looping layers as one sound. Enabling makes an audio source on this object for
 * layers not yet handled, then starts the sources that are silent; disabling stops them but keeps
 * them for the next enable.
 */
#include "engine/kits/CityAmbientMixer.h"

#include "engine/core/GameObject.h"

namespace engine::kits {

bool CityAmbientMixer::isPlaying() const {
    for (auto& source : sources_)
        if (source && source->isPlaying()) return true;
    return false;
}

std::vector<audio::AudioSource*> CityAmbientMixer::sources() const {
    std::vector<audio::AudioSource*> out;
    for (auto& source : sources_)
        if (source) out.push_back(source.get());
    return out;
}

void CityAmbientMixer::OnEnable() {
    // Layers authored after the first enable get their sources at the next one.
    for (; builtLayers_ < layers.size(); ++builtLayers_) {
        const Layer& layer = layers[builtLayers_];
        // A layer passed here without a clip still counts as built, so a clip given to it later
        // makes no source.
        if (!layer.clip) continue;
        auto& source = gameObject().AddComponent<audio::AudioSource>();
        source.SetPlayOnAwake(false);
        source.SetClip(layer.clip);
        source.SetLoop(true);
        source.SetVolume(layer.volume);
        source.SetOutputAudioMixerGroup(output);
        sources_.emplace_back(&source);
    }
    for (auto& source : sources_)
        if (source && !source->isPlaying()) source->Play();
}

void CityAmbientMixer::OnDisable() {
    for (auto& source : sources_)
        if (source) source->Stop();
}

}  // namespace engine::kits
