/*
 * Gives a scene its sound objects, one per function: an effects manager filled with clips, a
 * looping menu track, or a layered city ambience. In both music functions the engine's playing
 * component is made first and the game's component then receives its address on the same object.
 */
#include "Scenes/SoundObjects.h"

#include "Sound/BackgroundMusic.h"
#include "Sound/InGameBackgroundMusic.h"
#include "Sound/SFXManager.h"
#include "Utilities/EnumTraits.h"
#include "engine/audio/AudioClipCatalogue.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"

void AddSoundEffects(engine::Scene& scene) {
    auto& sfx = scene.CreateObject("SFXManager").AddComponent<SFXManager>();
    // An enumerator's name doubles as its catalogue key, so renaming one changes which clip is
    // loaded.
    for (const auto& entry : EnumTraits<ClipType>::entries)
        sfx.audioClips.push_back(
            {entry.value, engine::audio::AudioClipCatalogue::Load(std::string(entry.name)), 1.0f});
}

void AddMenuMusic(engine::Scene& scene) {
    auto& go = scene.CreateObject("BackgroundMusic");
    auto& source = go.AddComponent<engine::audio::AudioSource>();
    source.SetClip(engine::audio::AudioClipCatalogue::Load("MenuMusic"));
    source.SetLoop(true);
    source.SetVolume(0.6f);
    source.SetPlayOnAwake(false);
    go.AddComponent<BackgroundMusic>().audioSource = &source;
}

void AddCityAmbience(engine::Scene& scene) {
    auto& go = scene.CreateObject("CityAmbience");
    auto& mixer = go.AddComponent<engine::kits::CityAmbientMixer>();
    mixer.layers.push_back({engine::audio::AudioClipCatalogue::Load("CityTraffic"), 0.8f});
    mixer.layers.push_back({engine::audio::AudioClipCatalogue::Load("CityPeople"), 0.5f});
    // The ambience starts switched off; InGameBackgroundMusic holds the pointer to it.
    mixer.SetEnabled(false);
    go.AddComponent<InGameBackgroundMusic>().cityAmbientMixer = &mixer;
}
