/*
 * Numbers the sound effects and pairs each number with its name at compile time. EnumName reads
 * the pairs for ClipTypeName, while SFXManager compares the plain values with its table of clips.
 */
#pragma once
// The sound effects played through SFXManager::Play.
#include <array>
#include <string>

#include "Utilities/EnumTraits.h"

// A new value also needs a row in the EnumTraits table below; without one, ClipTypeName gives its
// number, such as "13", in place of a name. The explicit numbers keep the existing values
// unchanged when one is inserted.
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

template <>
struct EnumTraits<ClipType> {
    using E = ClipType;
    // The size has to grow with the rows, as a fourteenth row in an array of 13 does not compile.
    static constexpr std::array<EnumEntry<E>, 13> entries{{{E::Back, "Back"},
                                                           {E::Forward, "Forward"},
                                                           {E::Swipe, "Swipe"},
                                                           {E::GoldMoneyEarn, "GoldMoneyEarn"},
                                                           {E::GoldLose, "GoldLose"},
                                                           {E::PopupOpen, "PopupOpen"},
                                                           {E::CustomizationEquip, "CustomizationEquip"},
                                                           {E::LevelFailed, "LevelFailed"},
                                                           {E::CameraShutter, "CameraShutter"},
                                                           {E::LevelSuccess, "LevelSuccess"},
                                                           {E::Countdown, "Countdown"},
                                                           {E::ParkCompleted, "ParkCompleted"},
                                                           {E::ParkInProgress, "ParkInProgress"}}};
};

// "Back", "Forward", ...; the decimal number for a value outside the list.
std::string ClipTypeName(ClipType clipType);
