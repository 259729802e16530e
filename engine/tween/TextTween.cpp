/*
 * Types a text into a widget by tweening a share from 0 to 1 and showing that part of the
 * characters. Walk steps over tags and UTF-8 sequences; TypedLength counts with it and TypedPart
 * cuts with it, so both agree on what a character is.
 */
#include "engine/tween/TextTween.h"

#include <cmath>
#include <memory>

#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"

namespace engine::tween {
namespace {
// The length of the rich-text tag at i, or 0 when no tag starts there.
size_t TagAt(const std::string& text, size_t i) {
    if (text[i] != '<') return 0;
    const size_t close = text.find('>', i);
    // A '<' that is never closed is counted as a visible character.
    if (close == std::string::npos) return 0;
    const size_t length = close - i + 1;
    // It is a tag if StripRichText leaves nothing of it; otherwise its characters are typed one by
    // one.
    return ui::Text::StripRichText(text.substr(i, length)).empty() ? length : 0;
}

size_t CodePointLength(unsigned char lead) {
    // The lead byte tells the length: 0xC3 gives 2 and 0xE2 gives 3.
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

// Walks the text, calling visit(end) after each visible character with the byte offset it ends at.
template <typename Visit>
void Walk(const std::string& text, bool richText, Visit visit) {
    for (size_t i = 0; i < text.size();) {
        if (richText)
            if (size_t tag = TagAt(text, i)) {
                i += tag;
                continue;
            }
        // The limit keeps a sequence cut off at the end of the text from running past it.
        i = std::min(text.size(), i + CodePointLength(static_cast<unsigned char>(text[i])));
        if (!visit(i)) return;
    }
}
}  // namespace

size_t TypedLength(const std::string& text, bool richTextEnabled) {
    size_t count = 0;
    Walk(text, richTextEnabled, [&](size_t) {
        ++count;
        return true;
    });
    return count;
}

std::string TypedPart(const std::string& text, size_t characters, bool richTextEnabled) {
    // Needed because the visitor below takes a character before it compares the count.
    if (characters == 0) return {};
    size_t count = 0, end = 0;
    Walk(text, richTextEnabled, [&](size_t at) {
        end = at;
        return ++count < characters;
    });
    if (count < characters) return text;  // all of it, closing tags included
    return text.substr(0, end);
}

Tween TypeText(ui::Text& text, std::string endValue, float duration, bool richTextEnabled) {
    // Shared by the getter and the setter, which are separate closures; the getter yields 0 when
    // the tween starts.
    auto progress = std::make_shared<float>(0.0f);
    const size_t length = TypedLength(endValue, richTextEnabled);
    ui::Text* widget = &text;
    return detail::MakeValue<float>(
        [progress] { return *progress; },
        [progress, widget, endValue = std::move(endValue), length, richTextEnabled](float share) {
            *progress = share;
            // With 5 characters, a share of 0.5 gives 2.5 and shows 2; an ease that overshoots 1
            // still shows no more than 5.
            const auto shown =
                share >= 1.0f ? length : static_cast<size_t>(std::floor(share * static_cast<float>(length)));
            widget->SetText(TypedPart(endValue, shown, richTextEnabled));
        },
        1.0f, duration, &text);
}

}  // namespace engine::tween
