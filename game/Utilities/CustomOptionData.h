#pragma once
#include <memory>
#include <string>

#include "engine/ui/Font.h"

// One entry of a CustomDropdown: its text and the font it is shown in.
struct CustomOptionData {
    std::string text;
    std::shared_ptr<const engine::ui::Font> font;
};
