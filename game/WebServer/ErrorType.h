#pragma once
#include <array>
#include <cstdint>

#include "Utilities/EnumTraits.h"

// The errors of the game's web server; the numbers are fixed.
enum class ErrorType : std::int32_t {
    Unknown = 0,
    NonConnection = 1,
    PlayerNotFound = 2,
    PromoNotFound = 7,
    PromoSoldOut = 8,
    GameVersionNotSupportingForThisPromo = 9,
    PromoNotFoundForPlayer = 10,
};

template <>
struct EnumTraits<ErrorType> {
    using E = ErrorType;
    static constexpr std::array<EnumEntry<E>, 7> entries{{
        {E::Unknown, "Unknown"},
        {E::NonConnection, "NonConnection"},
        {E::PlayerNotFound, "PlayerNotFound"},
        {E::PromoNotFound, "PromoNotFound"},
        {E::PromoSoldOut, "PromoSoldOut"},
        {E::GameVersionNotSupportingForThisPromo, "GameVersionNotSupportingForThisPromo"},
        {E::PromoNotFoundForPlayer, "PromoNotFoundForPlayer"},
    }};
};
