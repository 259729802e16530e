/*
 * Rasterises characters on demand into one square page of single-byte coverage and remembers where
 * each landed. Find looks up a face, size and character, and on a miss renders through FreeType,
 * trying the fallback files in order, then packs the bitmap into rows from left to right. The
 * revision rises whenever the pixels change, so a holder of a copy can tell it is stale. When the
 * page runs out, new glyphs are refused until BeginFrame empties it, which also ends the life of
 * every Glyph pointer handed out before.
 */
#include "engine/display/GlyphAtlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <unicode/unistr.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace engine::display {

struct GlyphAtlas::Library {
    FT_Library library = nullptr;
    // Faces by file; each is sized before use.
    std::map<std::string, FT_Face> faces;
    std::map<std::string, bool> missing;
    // Faces go first, because closing the library also destroys the faces it still owns.
    ~Library() {
        for (auto& [file, face] : faces) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

GlyphAtlas::GlyphAtlas(std::vector<std::string> fallbackFiles)
    : library_(std::make_unique<Library>()),
      fallbacks_(std::move(fallbackFiles)),
      pixels_(static_cast<size_t>(kSize) * kSize, 0) {
    if (FT_Init_FreeType(&library_->library) != 0) {
        Log::Error("GlyphAtlas: FreeType did not start; texts are not drawn");
        library_->library = nullptr;
    }
}

GlyphAtlas::~GlyphAtlas() = default;

void* GlyphAtlas::Face(const std::string& file, int pixelSize) {
    if (!library_->library || file.empty()) return nullptr;
    auto found = library_->faces.find(file);
    if (found == library_->faces.end()) {
        if (library_->missing.count(file)) return nullptr;
        FT_Face face = nullptr;
        if (FT_New_Face(library_->library, file.c_str(), 0, &face) != 0) {
            Log::Error("GlyphAtlas: cannot read the font " + file);
            // Remembering the failure keeps later calls from reopening the file and logging again.
            library_->missing[file] = true;
            return nullptr;
        }
        found = library_->faces.emplace(file, face).first;
    }
    FT_Face face = found->second;
    // One face serves every size of its file, so its metrics hold only until the next call asks
    // for another size.
    if (face->size->metrics.y_ppem != pixelSize) FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
    return face;
}

float GlyphAtlas::LineHeight(const std::string& faceFile, int pixelSize) {
    auto* face = static_cast<FT_Face>(Face(faceFile, pixelSize));
    // FreeType metrics count 64ths of a pixel: 1216 gives a line of 19 pixels.
    return face ? static_cast<float>(face->size->metrics.height) / 64.0f : static_cast<float>(pixelSize);
}

float GlyphAtlas::Ascender(const std::string& faceFile, int pixelSize) {
    auto* face = static_cast<FT_Face>(Face(faceFile, pixelSize));
    return face ? static_cast<float>(face->size->metrics.ascender) / 64.0f : pixelSize * 0.8f;
}

void GlyphAtlas::BeginFrame() {
    if (!full_) return;
    glyphs_.clear();
    std::fill(pixels_.begin(), pixels_.end(), 0);
    penX_ = penY_ = 1;
    rowHeight_ = 0;
    full_ = false;
    ++revision_;
}

const GlyphAtlas::Glyph* GlyphAtlas::Find(const std::string& faceFile, int pixelSize, char32_t character) {
    // Clamping before the key is built lets sizes 256 and 300 share one entry.
    pixelSize = std::clamp(pixelSize, 1, 256);
    const auto key = std::make_tuple(faceFile, pixelSize, character);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
    if (full_) return nullptr;

    FT_Face face = nullptr;
    FT_UInt index = 0;
    auto tryFace = [&](const std::string& file) {
        auto* f = static_cast<FT_Face>(Face(file, pixelSize));
        if (!f) return false;
        FT_UInt i = FT_Get_Char_Index(f, character);
        // Index 0 means the face lacks the character, so the next file gets its turn.
        if (i == 0) return false;
        face = f;
        index = i;
        return true;
    };
    if (!tryFace(faceFile))
        for (const auto& file : fallbacks_)
            if (tryFace(file)) break;
    if (!face) return nullptr;
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER) != 0) return nullptr;

    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    Glyph glyph;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.height = static_cast<int>(bitmap.rows);
    glyph.bearingX = slot->bitmap_left;
    glyph.bearingY = slot->bitmap_top;
    glyph.advance = static_cast<float>(slot->advance.x) / 64.0f;
    // Blank glyphs such as a space take no room but are still stored for their advance.
    if (glyph.width > 0 && glyph.height > 0) {
        if (penX_ + glyph.width + 1 > kSize) {
            penX_ = 1;
            penY_ += rowHeight_ + 1;
            rowHeight_ = 0;
        }
        // The refused glyph is not stored, so it is rendered afresh once the page has been
        // emptied.
        if (penY_ + glyph.height + 1 > kSize || glyph.width + 2 > kSize) {
            full_ = true;
            return nullptr;
        }
        glyph.x = penX_;
        glyph.y = penY_;
        for (int row = 0; row < glyph.height; ++row) {
            // Rows are pitch bytes apart, which can exceed the width, so each is copied
            // separately.
            const unsigned char* src = bitmap.buffer + static_cast<long>(row) * bitmap.pitch;
            std::copy(src, src + glyph.width,
                      pixels_.begin() + static_cast<long>(penY_ + row) * kSize + penX_);
        }
        // The extra pixel keeps neighbours apart: a glyph 10 wide at 1 puts the next at 12.
        penX_ += glyph.width + 1;
        rowHeight_ = std::max(rowHeight_, glyph.height);
        ++revision_;
    }
    return &glyphs_.emplace(key, glyph).first->second;
}

std::u32string DecodeUtf8(const std::string& text) {
    std::u32string out;
    const icu::UnicodeString u = icu::UnicodeString::fromUTF8(text);
    // Steps by code point, so a character held as two UTF-16 units yields one element.
    for (int32_t i = 0; i < u.length(); i = u.moveIndex32(i, 1))
        out.push_back(static_cast<char32_t>(u.char32At(i)));
    return out;
}

}  // namespace engine::display
