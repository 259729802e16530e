#pragma once
// Switches the map scene's city ambience on and off with the player's music switch.
#include "Utilities/SingletonComponent.h"
#include "engine/core/Object.h"
#include "engine/kits/CityAmbientMixer.h"

class InGameBackgroundMusic : public SingletonComponent<InGameBackgroundMusic> {
public:
    // Authored.
    engine::Ref<engine::kits::CityAmbientMixer> cityAmbientMixer;
    bool subscribed = false;

    // Enables the ambience when the music is on, disables it otherwise.
    void OnMusicStateChanged();
    // Attach or detach OnMusicStateChanged to the settings screen's music event, each at most once.
    void Subscribe();
    void Unsubscribe();

    void Start() override;
    void OnDestroy() override;
};
