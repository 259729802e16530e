#pragma once
#include <array>

#include "Utilities/EnumTraits.h"

// The three garages of the main menu.
enum class GarageType : int {
    MyGarage = 0,  // the player's own cars
    CarStore = 1,  // cars the player does not own yet
    Tuning = 2,    // the car being tuned
};

template <>
struct EnumTraits<GarageType> {
    static constexpr std::array<EnumEntry<GarageType>, 3> entries{{{GarageType::MyGarage, "MyGarage"},
                                                                   {GarageType::CarStore, "CarStore"},
                                                                   {GarageType::Tuning, "Tuning"}}};
};
