/*
 * Measures text without consulting its font: known rich-text tags are dropped, the remaining
 * characters or lines are counted, and the count is scaled by the font size. StripRichText() asks
 * TagLength() at each '<' and copies whatever is not a tag.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace engine::ui {

namespace {
// Length of a known tag starting at text[i] ('<'), or 0 when none starts there.
size_t TagLength(const std::string& text, size_t i) {
    static const std::array<std::string, 6> names{"b", "i", "color", "size", "material", "quad"};
    // The first '>' ends the tag; without one the '<' is plain text.
    size_t close = text.find('>', i);
    if (close == std::string::npos) return 0;
    std::string inner = text.substr(i + 1, close - i - 1);
    bool closing = !inner.empty() && inner[0] == '/';
    if (closing) inner.erase(0, 1);
    size_t end = 0;
    while (end < inner.size() && std::isalpha(static_cast<unsigned char>(inner[end]))) ++end;
    std::string name = inner.substr(0, end);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    if (std::find(names.begin(), names.end(), name) == names.end()) return 0;
    const std::string rest = inner.substr(end);
    if (closing && !rest.empty()) return 0;
    // The name must end at '=', a space or the closing bracket: "color=red" passes, while "b1"
    // stays in the text.
    if (!closing && !rest.empty() && rest[0] != '=' && rest[0] != ' ') return 0;
    return close - i + 1;
}

size_t CodePoints(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}
}  // namespace

std::string Text::StripRichText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '<') {
            if (size_t n = TagLength(text, i)) {
                // Skips the tag alone; the words between an opening and a closing tag are still
                // copied.
                i += n;
                continue;
            }
        }
        out += text[i++];
    }
    return out;
}

std::string Text::visibleText() const {
    return supportRichText_ ? StripRichText(text_) : text_;
}

float Text::preferredWidth() const {
    const std::string shown = visibleText();
    size_t longest = 0, start = 0;
    for (;;) {
        size_t nl = shown.find('\n', start);
        longest =
            std::max(longest, CodePoints(shown.substr(start, nl == std::string::npos ? nl : nl - start)));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    // Lines of 2 and 4 characters at font size 14 give 4 * 14 * 0.5 = 28.
    return static_cast<float>(longest) * static_cast<float>(fontSize_) * kGlyphWidthPerFontSize;
}

float Text::preferredHeight() const {
    const std::string shown = visibleText();
    // Empty text takes no height, but a trailing newline counts as a further line.
    if (shown.empty()) return 0;
    const auto lines = 1 + std::count(shown.begin(), shown.end(), '\n');
    return static_cast<float>(lines) * static_cast<float>(fontSize_);
}

}  // namespace engine::ui
