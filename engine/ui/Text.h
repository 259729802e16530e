#pragma once
// A drawn text. Rich-text tags (<b>, <i>, <color=...>, <size=...>, <material=...>, <quad ...>) are
// kept in the text as given and left out of what is measured.
#include <memory>
#include <string>

#include "engine/ui/Font.h"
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

    // Style flags of fontStyle.
    static constexpr int kBold = 1;
    static constexpr int kItalic = 2;
    // The font drawn with (none: the front end's default) and its style flags.
    const std::shared_ptr<const Font>& font() const { return font_; }
    void SetFont(std::shared_ptr<const Font> value) { font_ = std::move(value); }
    int fontStyle() const { return fontStyle_; }
    void SetFontStyle(int flags) { fontStyle_ = flags; }
    // Extra room after every character, in hundredths of the font size (negative draws them closer).
    float characterSpacing() const { return characterSpacing_; }
    void SetCharacterSpacing(float value) { characterSpacing_ = value; }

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
    std::shared_ptr<const Font> font_;
    int fontStyle_ = 0;
    float characterSpacing_ = 0;
};

}  // namespace engine::ui
