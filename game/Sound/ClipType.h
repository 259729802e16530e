#pragma once
// The sound effects played through SFXManager::Play.
#include <string>

enum class ClipType : int {
    Back = 0,
    Forward = 1,
    Swipe = 2,
    GoldMoneyEarn = 3,
    GoldLose = 4,
    PopupOpen = 5,
    CustomizationEquip = 6,
    LevelFailed = 7,
    CameraShutter = 8,
    LevelSuccess = 9,
    Countdown = 10,
    ParkCompleted = 11,
    ParkInProgress = 12,
};

// "Back", "Forward", ...; the decimal number for a value outside the list.
std::string ClipTypeName(ClipType clipType);
