/*
 * Make runs a tween from 0 to 1 and turns each value into a number of revealed places, from which
 * Frame builds the text shown at that moment.
 */
#include "UI/Windows/CountingText.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "Game/RandomIndex.h"
#include "engine/tween/TextTween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"

std::string CountingText::Frame(const std::string& finalText, size_t revealed) {
    const size_t length = engine::tween::TypedLength(finalText, false);
    std::string shown = engine::tween::TypedPart(finalText, std::min(revealed, length), false);
    // For "1250" with 2 revealed, "12" is followed by two random digits; once revealed reaches the
    // length, none is added.
    for (size_t i = revealed; i < length; ++i) shown += static_cast<char>('0' + RandomIndex(10));
    return shown;
}

engine::tween::Tween CountingText::Make(engine::ui::Text& text, std::string finalText, float duration) {
    engine::Ref<engine::ui::Text> widget(&text);
    auto share = std::make_shared<float>(0.0f);
    const auto length = static_cast<float>(engine::tween::TypedLength(finalText, false));
    text.SetSupportRichText(false);
    return engine::tween::To([share] { return *share; },
                             [share, widget, finalText, length](float value) {
                                 *share = value;
                                 if (!widget) return;
                                 const auto revealed =
                                     static_cast<size_t>(std::floor(value * length + 1e-4f));
                                 // The small addend above keeps a product rounded to just under a
                                 // whole number, such as 2.99999, from flooring to 2.
                                 widget->SetText(Frame(finalText, revealed));
                             },
                             1.0f, duration)
        .SetTarget(text);
}
