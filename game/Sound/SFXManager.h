#pragma once
// Interface and event sounds, named by ClipType, played on a small pool of audio sources while
// the player's sound switch is on.
#include <vector>

#include "Sound/AudioClipInfo.h"
#include "Utilities/SingletonComponent.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"

class SFXManager : public SingletonComponent<SFXManager> {
public:
    // Authored.
    std::vector<AudioClipInfo> audioClips;
    int initialAudioSourceCount = 3;
    // Made when the manager starts.
    std::vector<engine::Ref<engine::audio::AudioSource>> sources;

    // Plays the sound once, over what plays, when the game was started and the sound is on.
    // Throws when the table has no entry for it or the entry has no clip.
    void Play(ClipType clipType);
    // Adds a silent source to the manager's object and to the pool.
    engine::audio::AudioSource& GenerateAudioSource();
    // Makes the pool, as the manager's start does.
    void Initialize();

    void Start() override;
};
