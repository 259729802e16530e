/*
 * Plays short sounds on a pool of audio sources that Start fills. Play finds the clip in the
 * table, picks a source and starts the clip on it; before the pool exists it only logs a warning.
 */
#include "Sound/SFXManager.h"

#include <stdexcept>

#include "Core/Initializer.h"
#include "SystemsAndManagers/SaveSystem/PlayerData.h"
#include "SystemsAndManagers/SaveSystem/SaveSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace {
// The player's switch; off while there is no player record.
bool SoundOn() {
    auto record = SaveSystem::PlayerData();
    return record && record->SettingsData()->SoundOn();
}
}  // namespace

void SFXManager::Start() {
    Initialize();
}

// Each call adds to the pool, so with a count of 3 a second call leaves six sources.
void SFXManager::Initialize() {
    for (int i = 0; i < initialAudioSourceCount; ++i) GenerateAudioSource();
}

engine::audio::AudioSource& SFXManager::GenerateAudioSource() {
    auto& source = gameObject().AddComponent<engine::audio::AudioSource>();
    source.SetPlayOnAwake(false);
    sources.emplace_back(&source);
    return source;
}

void SFXManager::Play(ClipType clipType) {
    // Both checks come before the lookup, so a missing table entry throws only when the sound
    // would really be played.
    if (!Initializer::Initialized) return;
    if (!SoundOn()) return;
    const AudioClipInfo* entry = nullptr;
    // The first entry of the kind wins; later duplicates are ignored.
    for (auto& info : audioClips)
        if (info.clipType == clipType) {
            entry = &info;
            break;
        }
    if (!entry) throw std::runtime_error("SFXManager.Play ClipType not found : " + ClipTypeName(clipType));
    if (!entry->clip) throw std::runtime_error("SFXManager.Play Clip is null : " + ClipTypeName(clipType));

    engine::audio::AudioSource* chosen = nullptr;
    for (auto& source : sources)
        if (source && !source->isPlaying()) {
            chosen = source.get();
            break;
        }
    // With every source busy, the first live one is shared.
    if (!chosen)
        for (auto& source : sources)
            if (source) {
                chosen = source.get();
                break;
            }
    if (!chosen) {
        engine::Log::Warning("SFXManager.Play: the pool has no audio source yet for " +
                             ClipTypeName(clipType));
        return;
    }
    chosen->PlayOneShot(entry->clip);
    chosen->SetPitch(entry->pitch);
}
