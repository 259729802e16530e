#include "Sound/InGameBackgroundMusic.h"

#include "Sound/MusicSwitchEvent.h"
#include "SystemsAndManagers/SaveSystem/PlayerData.h"
#include "SystemsAndManagers/SaveSystem/SaveSystem.h"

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
    if (auto* event = MusicSwitchEvent::Find()) {
        event->Add(this, [this] { OnMusicStateChanged(); });
        subscribed = true;
    }
}

void InGameBackgroundMusic::Unsubscribe() {
    if (!subscribed) return;
    if (auto* event = MusicSwitchEvent::Find()) event->Remove(this);
    subscribed = false;
}
