#include "Sound/InGameBackgroundMusic.h"

#include "SystemsAndManagers/SaveSystem/PlayerData.h"
#include "SystemsAndManagers/SaveSystem/SaveSystem.h"
#include "UI/Windows/SettingsScreen.h"

namespace {
// The player's switch; off while there is no player record.
bool MusicOn() {
    auto record = SaveSystem::PlayerData();
    return record && record->SettingsData()->MusicOn();
}
}  // namespace

void InGameBackgroundMusic::Start() {
    Subscribe();
    OnMusicStateChanged();
}

void InGameBackgroundMusic::OnDestroy() {
    Unsubscribe();
}

void InGameBackgroundMusic::OnMusicStateChanged() {
    if (cityAmbientMixer) cityAmbientMixer->SetEnabled(MusicOn());
}

void InGameBackgroundMusic::Subscribe() {
    if (subscribed) return;
    // The scene's settings screen raises its music switch after the player turned the music on or off.
    if (SettingsScreen* settings = SettingsScreen::InstanceOrNone()) {
        settings->onChangeMusicState.Add(this, [this] { OnMusicStateChanged(); });
        subscribed = true;
    }
}

void InGameBackgroundMusic::Unsubscribe() {
    if (!subscribed) return;
    if (SettingsScreen* settings = SettingsScreen::InstanceOrNone())
        settings->onChangeMusicState.Remove(this);
    subscribed = false;
}
