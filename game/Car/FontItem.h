#pragma once
#include <string>

#include "engine/core/Json.h"

// One font for text stickers.
class FontItem {
public:
    std::string id = "f";
    // Resource path of the font.
    std::string font;
};

void from_json(const engine::Json& j, FontItem& item);
