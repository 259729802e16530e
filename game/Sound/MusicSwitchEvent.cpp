/*
 * Looks up the music-switch event, taking an installed finder's answer as final, even null.
 */
#include "Sound/MusicSwitchEvent.h"

#include "UI/Windows/SettingsScreen.h"

engine::Event<>* MusicSwitchEvent::Find() {
    if (*find) return (*find)();
    SettingsScreen* settings = SettingsScreen::InstanceOrNone();
    return settings ? &settings->onChangeMusicState : nullptr;
}
