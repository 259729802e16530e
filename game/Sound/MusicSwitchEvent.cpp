#include "Sound/MusicSwitchEvent.h"

#include "UI/Windows/SettingsScreen.h"
#include "engine/core/StaticResets.h"

namespace {
void UseTheSettingsScreen() {
    MusicSwitchEvent::find = []() -> engine::Event<>* {
        SettingsScreen* settings = SettingsScreen::InstanceOrNone();
        return settings ? &settings->onChangeMusicState : nullptr;
    };
}

const bool registered = [] {
    UseTheSettingsScreen();
    engine::StaticResets::Add("MusicSwitchEvent", UseTheSettingsScreen);
    return true;
}();
}  // namespace
