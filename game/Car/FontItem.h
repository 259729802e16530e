#pragma once
#include <memory>
#include <string>

#include "engine/core/Json.h"
#include "engine/ui/Font.h"

// One font for text stickers.
class FontItem {
public:
    std::string id = "f";
    // The font asset; none when the row names no font the resources hold.
    std::shared_ptr<const engine::ui::Font> font;
};

void from_json(const engine::Json& j, FontItem& item);
