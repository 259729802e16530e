#include "Sound/ClipType.h"

std::string ClipTypeName(ClipType clipType) {
    switch (clipType) {
        case ClipType::Back: return "Back";
        case ClipType::Forward: return "Forward";
        case ClipType::Swipe: return "Swipe";
        case ClipType::GoldMoneyEarn: return "GoldMoneyEarn";
        case ClipType::GoldLose: return "GoldLose";
        case ClipType::PopupOpen: return "PopupOpen";
        case ClipType::CustomizationEquip: return "CustomizationEquip";
        case ClipType::LevelFailed: return "LevelFailed";
        case ClipType::CameraShutter: return "CameraShutter";
        case ClipType::LevelSuccess: return "LevelSuccess";
        case ClipType::Countdown: return "Countdown";
        case ClipType::ParkCompleted: return "ParkCompleted";
        case ClipType::ParkInProgress: return "ParkInProgress";
    }
    return std::to_string(static_cast<int>(clipType));
}
