#pragma once
#include <array>

#include "Utilities/EnumTraits.h"

// The kind of a sticker catalogue entry: a picture, or the entry of text stickers.
enum class CarPaintUIItemType : int {
    Sprite = 0,
    Text = 1,
};

template <>
struct EnumTraits<CarPaintUIItemType> {
    static constexpr std::array<EnumEntry<CarPaintUIItemType>, 2> entries{{
        {CarPaintUIItemType::Sprite, "Sprite"},
        {CarPaintUIItemType::Text, "Text"},
    }};
};
