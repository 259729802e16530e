#pragma once
// Typing a text into a Text widget: from empty to the whole text over a time, one character at a
// time (UTF-8 aware). With rich text, a tag appears whole together with the character after it, so
// the widget never shows half a tag. The tween has the widget as its target.
#include <string>

#include "engine/tween/Tween.h"

namespace engine::ui {
class Text;
}

namespace engine::tween {

Tween TypeText(ui::Text& text, std::string endValue, float duration, bool richTextEnabled = true);

// The first `characters` visible characters of a text, with the tags that come before them.
std::string TypedPart(const std::string& text, size_t characters, bool richTextEnabled);
// How many visible characters a text has.
size_t TypedLength(const std::string& text, bool richTextEnabled);

}  // namespace engine::tween
