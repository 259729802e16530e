#pragma once
// A picture of 8-bit RGBA pixels kept on the CPU; reads and writes PNG.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Texture.h"

namespace engine {

class Texture2D : public Texture {
public:
    // A transparent black picture; sizes below 1 become 1.
    Texture2D(int width, int height);

    // Row 0 is the bottom row, as texture coordinates count. Pixels outside are clamped to the edge.
    Color32 GetPixel32(int x, int y) const;
    Color GetPixel(int x, int y) const { return GetPixel32(x, y).ToColor(); }
    // Writes inside the picture only.
    void SetPixel(int x, int y, Color color);
    void SetPixel32(int x, int y, Color32 color);
    void Fill(Color32 color);
    // Every pixel, bottom row first, four bytes each.
    const std::vector<Color32>& GetPixels32() const { return pixels_; }
    // Throws std::invalid_argument when the count is not width × height.
    void SetPixels32(std::vector<Color32> pixels);
    // Hands the pixels to the renderer.
    void Apply() { BumpRevision(); }

    // Replaces size and pixels with a decoded PNG; false (and nothing changed) when the bytes are no
    // PNG this reader takes.
    bool LoadImage(const std::vector<std::uint8_t>& png);
    // The picture as PNG bytes (RGBA, top row first as the format wants).
    std::vector<std::uint8_t> EncodeToPNG() const;

    // A picture read from a PNG file; none when the file is missing or unreadable.
    static std::shared_ptr<Texture2D> LoadFromFile(const std::filesystem::path& file);

private:
    std::vector<Color32> pixels_;
};

}  // namespace engine
