#pragma once
// A drawn text. Rich-text tags (<b>, <i>, <color=...>, <size=...>, <material=...>, <quad ...>) are
// kept in the text as given and left out of what is measured.
#include <string>

#include "engine/ui/Graphic.h"

namespace engine::ui {

class Text : public Graphic {
public:
    // Every glyph is measured as this share of the font size wide; a line is the font size high.
    static constexpr float kGlyphWidthPerFontSize = 0.5f;

    const std::string& text() const { return text_; }
    void SetText(std::string value) { text_ = std::move(value); }
    int fontSize() const { return fontSize_; }
    void SetFontSize(int value) { fontSize_ = value; }
    bool supportRichText() const { return supportRichText_; }
    void SetSupportRichText(bool value) { supportRichText_ = value; }

    // The text as shown: without its rich-text tags when rich text is on.
    std::string visibleText() const;
    // Width of the longest line and height of all lines, measured deterministically from the
    // visible characters and the font size.
    float preferredWidth() const;
    float preferredHeight() const;

    // The text without the rich-text tags it holds; anything that is not a known tag stays.
    static std::string StripRichText(const std::string& text);

private:
    std::string text_;
    int fontSize_ = 14;
    bool supportRichText_ = true;
};

}  // namespace engine::ui
