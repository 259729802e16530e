/*
 * Rasterizes the text component's string straight into the pixels of the camera's target texture.
 * The setters change the canvas, camera or text and end in Render, which picks a face file, opens
 * it through the cached FreeType state, lowers the pixel size towards a fit and writes the glyphs
 * as white with their coverage as alpha. Measuring and drawing use the same glyph loader, so both
 * see the same style. The face's transform and pixel size must be set before glyphs are loaded,
 * since they take effect at loading.
 */
#include "engine/kits/DecalText.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine::kits {

// The FreeType library and the last face opened, kept while the component lives.
struct DecalText::FreeType {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    std::string faceFile;

    // The face goes first, because closing the library also frees the faces opened from it.
    ~FreeType() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
    // Returns a face this struct owns, valid until another file is asked for. It is null when
    // FreeType or the file fails, and the next call then tries again.
    FT_Face Open(const std::string& file) {
        if (!library && FT_Init_FreeType(&library) != 0) {
            library = nullptr;
            Log::Error("DecalText: FreeType does not start");
            return nullptr;
        }
        if (face && faceFile == file) return face;
        if (face) FT_Done_Face(face);
        face = nullptr;
        faceFile.clear();
        if (FT_New_Face(library, file.c_str(), 0, &face) != 0) {
            face = nullptr;
            Log::Error("DecalText: cannot read the font face " + file);
            return nullptr;
        }
        faceFile = file;
        return face;
    }
};

namespace {

constexpr float kItalicShear = 0.2f;
// Share of the pixel size an outline grows by for a bold face made from the regular one.
constexpr float kEmboldenShare = 0.04f;
// Share of the picture the text may fill.
constexpr float kFill = 0.9f;

// Gives at least one line, even for empty text, and drops carriage returns, so a CR LF pair makes
// one break. Stepping by code point keeps characters beyond 16 bits whole.
std::vector<std::u32string> Lines(const std::string& utf8) {
    std::vector<std::u32string> lines(1);
    const icu::UnicodeString text = icu::UnicodeString::fromUTF8(utf8);
    for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
        const UChar32 c = text.char32At(i);
        if (c == U'\n')
            lines.emplace_back();
        else if (c != U'\r')
            lines.back().push_back(static_cast<char32_t>(c));
    }
    return lines;
}

struct Style {
    bool emboldenOutline = false;
    float spacingShare = 0;  // of the pixel size, after each character
};

// Leaves the glyph in the face's slot, where the next load overwrites it. Embedded bitmaps are
// refused so that there is an outline to thicken. The strength is in 1/64 pixel: size 50 gives 50
// * 0.04 * 64 = 128, or 2 pixels.
bool LoadGlyph(FT_Face face, char32_t c, int pixelSize, const Style& style, bool render) {
    if (FT_Load_Char(face, c, FT_LOAD_NO_BITMAP) != 0) return false;
    if (style.emboldenOutline && face->glyph->format == FT_GLYPH_FORMAT_OUTLINE)
        FT_Outline_Embolden(&face->glyph->outline, static_cast<FT_Pos>(pixelSize * kEmboldenShare * 64));
    if (render && FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return false;
    return true;
}

// Counts the spacing after the last character too, as the drawing loop does. Negative spacing
// can't take the width below 0.
float LineWidth(FT_Face face, const std::u32string& line, int pixelSize, const Style& style) {
    float width = 0;
    for (char32_t c : line)
        if (LoadGlyph(face, c, pixelSize, style, false))
            width += static_cast<float>(face->glyph->advance.x) / 64.0f + style.spacingShare * pixelSize;
    return std::max(0.0f, width);
}

}  // namespace

// Defined here, where FreeType is complete, because the owning pointer can't destroy a type that
// is only declared.
DecalText::DecalText() = default;
DecalText::~DecalText() = default;

std::string DecalText::Text() const {
    return textComponent ? textComponent->text() : std::string();
}

// Switching off leaves the last picture in the target, because Render returns before clearing it.
void DecalText::SetActive(bool active) {
    if (canvas) canvas->SetEnabled(active);
    Render();
}

void DecalText::SetCameraRenderTexture(std::shared_ptr<RenderTexture> target) {
    if (camera) camera->SetTargetTexture(std::move(target));
    Render();
}

void DecalText::SetText(const std::string& text, std::shared_ptr<const ui::Font> font, bool bold, bool italic,
                        float characterSpacing) {
    if (!textComponent) return;
    textComponent->SetText(text);
    textComponent->SetFont(std::move(font));
    textComponent->SetCharacterSpacing(characterSpacing);
    int style = textComponent->fontStyle();
    if (((style & ui::Text::kBold) != 0) != bold) style ^= ui::Text::kBold;
    if (((style & ui::Text::kItalic) != 0) != italic) style ^= ui::Text::kItalic;
    textComponent->SetFontStyle(style);
    Render();
}

void DecalText::OnEnable() {
    Render();
}

void DecalText::Render() {
    if (!camera || !camera->targetTexture() || !canvas || !canvas->enabled()) return;
    if (!gameObject().activeInHierarchy()) return;
    RenderTexture& target = *camera->targetTexture();
    // Cleared before the font is checked, so a missing text or font leaves an empty picture, not
    // the old one.
    target.Clear(Color::clear());
    if (!textComponent || !textComponent->font()) return;
    const ui::Font& font = *textComponent->font();
    const bool bold = (textComponent->fontStyle() & ui::Text::kBold) != 0;
    const bool italic = (textComponent->fontStyle() & ui::Text::kItalic) != 0;
    const std::string& file = font.FaceFile(bold, italic);
    if (!freeType_) freeType_ = std::make_unique<FreeType>();
    FT_Face face = freeType_->Open(file);
    if (!face) return;

    // A style the font has no face for is made from the face it has.
    const bool hasBold = file != font.regular && (file == font.bold || file == font.boldItalic);
    const bool hasItalic = file != font.regular && (file == font.italic || file == font.boldItalic);
    Style style;
    style.emboldenOutline = bold && !hasBold;
    style.spacingShare = textComponent->characterSpacing() / 100.0f;
    // A 16.16 matrix that moves points right by 0.2 of their height above the baseline: 50 pixels
    // up shifts by 10. It is set on every drawing, as the cached face would otherwise keep the
    // last slant.
    FT_Matrix shear{0x10000, italic && !hasItalic ? static_cast<FT_Fixed>(kItalicShear * 0x10000) : 0, 0,
                    0x10000};
    FT_Set_Transform(face, &shear, nullptr);

    const auto lines = Lines(textComponent->text());
    Texture2D& pixels = *target.colorBuffer();
    const int w = pixels.width(), h = pixels.height();
    int pixelSize = std::max(8, textComponent->fontSize());
    float widest = 0, lineHeight = 0;
    // Measures again after a change of size, as glyph widths don't shrink exactly in step with it.
    // A 600-pixel line in a 512-pixel picture gives a fit of 0.9 * 512 / 600 = 0.768, so size 100
    // becomes 76.
    for (int attempt = 0; attempt < 4; ++attempt) {
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
        widest = 0;
        for (const auto& line : lines) widest = std::max(widest, LineWidth(face, line, pixelSize, style));
        lineHeight = static_cast<float>(face->size->metrics.height) / 64.0f;
        const float fit =
            std::min(widest > 0 ? kFill * static_cast<float>(w) / widest : 1.0f,
                     kFill * static_cast<float>(h) / (lineHeight * static_cast<float>(lines.size())));
        if (fit >= 1 || pixelSize <= 8) break;
        pixelSize = std::max(8, static_cast<int>(std::floor(static_cast<float>(pixelSize) * fit)));
    }

    const float ascender = static_cast<float>(face->size->metrics.ascender) / 64.0f;
    const float descender = static_cast<float>(face->size->metrics.descender) / 64.0f;
    // The descender is negative, so subtracting it adds the depth below the baseline: two lines of
    // height 60 with ascender 45 and descender -12 make a block of 117.
    const float blockHeight = lineHeight * static_cast<float>(lines.size() - 1) + (ascender - descender);
    float baseline = (static_cast<float>(h) - blockHeight) / 2 + ascender;  // from the top row
    for (const auto& line : lines) {
        float pen = (static_cast<float>(w) - LineWidth(face, line, pixelSize, style)) / 2;
        for (char32_t c : line) {
            if (!LoadGlyph(face, c, pixelSize, style, true)) continue;
            const FT_GlyphSlot glyph = face->glyph;
            const FT_Bitmap& bitmap = glyph->bitmap;
            const int left = static_cast<int>(std::lround(pen)) + glyph->bitmap_left;
            const int top = static_cast<int>(std::lround(baseline)) - glyph->bitmap_top;
            for (unsigned row = 0; row < bitmap.rows; ++row)
                for (unsigned col = 0; col < bitmap.width; ++col) {
                    const std::uint8_t coverage = bitmap.buffer[static_cast<long>(row) * bitmap.pitch + col];
                    if (coverage == 0) continue;
                    const int x = left + static_cast<int>(col);
                    const int y = h - 1 - (top + static_cast<int>(row));  // row 0 is the bottom row
                    if (x < 0 || y < 0 || x >= w || y >= h) continue;
                    const Color32 old = pixels.GetPixel32(x, y);
                    // Where neighbouring glyphs overlap, the greater coverage stays, so a faint
                    // edge can't thin a stroke already drawn.
                    pixels.SetPixel32(x, y, {255, 255, 255, std::max(old.a, coverage)});
                }
            pen += static_cast<float>(glyph->advance.x) / 64.0f + style.spacingShare * pixelSize;
        }
        baseline += lineHeight;
    }
}

}  // namespace engine::kits
