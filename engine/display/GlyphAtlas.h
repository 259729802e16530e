#pragma once
// Glyphs drawn by FreeType into one coverage picture that the renderer draws texts from. A glyph a
// face lacks comes from the first fallback face that has it, so that texts of every language the
// game speaks show (Latin, Cyrillic and Arabic from DejaVu, Devanagari from Lohit).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace engine::display {

class GlyphAtlas {
public:
    struct Glyph {
        // Place in the atlas, in pixels (0 size for blanks).
        int x = 0, y = 0, width = 0, height = 0;
        // From the pen on the baseline to the picture's top-left corner, and the pen's advance.
        int bearingX = 0, bearingY = 0;
        float advance = 0;
    };

    static constexpr int kSize = 2048;

    // The fallback faces, tried in order after a text's own face.
    explicit GlyphAtlas(std::vector<std::string> fallbackFiles);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // The glyph of a character at a pixel size, drawn into the atlas at its first use; none when no
    // face has it (or the atlas is full, which empties it for the next frame).
    const Glyph* Find(const std::string& faceFile, int pixelSize, char32_t character);
    // The line height and the baseline's distance from a line's top, of the face at the size.
    float LineHeight(const std::string& faceFile, int pixelSize);
    float Ascender(const std::string& faceFile, int pixelSize);

    // One byte of coverage per pixel, top row first.
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    // Raised when glyphs were added.
    std::uint64_t revision() const { return revision_; }
    // Whether the atlas ran full this frame; a full atlas starts empty at the next BeginFrame.
    void BeginFrame();

private:
    struct Library;
    void* Face(const std::string& file, int pixelSize);

    std::unique_ptr<Library> library_;
    std::vector<std::string> fallbacks_;
    std::map<std::tuple<std::string, int, char32_t>, Glyph> glyphs_;
    std::vector<std::uint8_t> pixels_;
    int penX_ = 1, penY_ = 1, rowHeight_ = 0;
    bool full_ = false;
    std::uint64_t revision_ = 1;
};

// UTF-8 to code points; a broken sequence becomes U+FFFD.
std::u32string DecodeUtf8(const std::string& text);

}  // namespace engine::display
