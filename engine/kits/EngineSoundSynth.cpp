/*
 * Crossfades looping engine recordings by engine speed. Start finds the vehicle above and makes
 * one source, on a child object of its own, per layer with a clip; Update reads the vehicle and
 * sets volume and pitch. The sources and the layer indexes beside them stay in step, so layers
 * must not be removed or reordered after Start. Disabling stops the sources, and a later Update
 * starts the audible ones again.
 */
#include "engine/kits/EngineSoundSynth.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/vehicle/VehicleControllerBase.h"

namespace engine::kits {
namespace {
audio::AudioSource& LoopingSource(GameObject& owner, const audio::AudioClipPtr& clip,
                                  const std::shared_ptr<audio::AudioMixerGroup>& output) {
    auto& source = owner.AddComponent<audio::AudioSource>();
    source.SetPlayOnAwake(false);
    source.SetLoop(true);
    source.SetVolume(0);
    source.SetClip(clip);
    source.SetOutputAudioMixerGroup(output);
    return source;
}

// Volume and pitch are set before Play, so a source starts at its new level. One that has become
// silent is stopped.
void Sound(audio::AudioSource& source, float volume, float pitch) {
    source.SetVolume(volume);
    source.SetPitch(pitch);
    if (volume > 0 && !source.isPlaying()) source.Play();
    if (volume <= 0 && source.isPlaying()) source.Stop();
}
}  // namespace

std::vector<audio::AudioSource*> EngineSoundSynth::sources() const {
    std::vector<audio::AudioSource*> out;
    for (auto& s : sources_)
        if (s) out.push_back(s.get());
    return out;
}

void EngineSoundSynth::Build() {
    if (built_) return;
    built_ = true;
    for (size_t i = 0; i < layers.size(); ++i) {
        if (!layers[i].clip) continue;
        auto& layerObject = gameObject().CreateChild("EngineSoundLayer" + std::to_string(i));
        sources_.emplace_back(&LoopingSource(layerObject, layers[i].clip, output));
        layerOf_.push_back(i);
    }
}

void EngineSoundSynth::Start() {
    vehicle_ = GetComponentInParent<VehicleControllerBase>();
    Build();
}

void EngineSoundSynth::Update() {
    VehicleControllerBase* car = vehicle_.get();
    bool running = car && car->engineRunning;
    rpm_ = car ? car->engineRPM : 0.0f;
    load_ = car ? car->engineLoad() : 0.0f;
    // Each layer is loudest at its own engine speed and fades out towards its neighbours'.
    const size_t n = sources_.size();
    for (size_t k = 0; k < n; ++k) {
        if (!sources_[k]) continue;
        const Layer& layer = layers[layerOf_[k]];
        float weight = 0;
        if (running) {
            float low = k > 0 ? layers[layerOf_[k - 1]].rpm : 0.0f;
            float high = k + 1 < n ? layers[layerOf_[k + 1]].rpm : Mathf::Infinity;
            // With layers at 1000 and 3000, a speed of 1500 gives them weights 0.75 and 0.25.
            // Below the first layer and above the last, that layer's weight stays 1.
            if (rpm_ <= layer.rpm)
                weight = k == 0 ? 1.0f : Mathf::InverseLerp(low, layer.rpm, rpm_);
            else
                weight = k + 1 == n ? 1.0f : 1.0f - Mathf::InverseLerp(layer.rpm, high, rpm_);
        }
        // With loadVolume 0.5, a load of 0 gives half the loudness and a load of 1 all of it.
        float volume = masterVolume * weight * ((1.0f - loadVolume) + loadVolume * load_);
        float pitch = layer.rpm > 0 ? Mathf::Clamp(rpm_ / layer.rpm, minPitch, maxPitch) : 1.0f;
        Sound(*sources_[k], volume, pitch);
    }
}

void EngineSoundSynth::OnDisable() {
    for (auto& s : sources_)
        if (s) s->Stop();
}

}  // namespace engine::kits
