#pragma once
// The counting texts of the level result screens: the final text is typed into the widget over the
// tween's time, and the places not yet revealed show random digits, so the figure seems to count.
#include <string>

#include "engine/tween/Tween.h"

namespace engine::ui {
class Text;
}

class CountingText {
public:
    // The tween types `finalText` (no rich text) into `text` over `duration`; it has the widget as
    // its target.
    static engine::tween::Tween Make(engine::ui::Text& text, std::string finalText, float duration);
    // What the widget shows once `revealed` characters of the final text are typed: those
    // characters, then one random digit for each place still to come.
    static std::string Frame(const std::string& finalText, size_t revealed);
};
