/*
 * Holds a picture as one flat array, bottom row first, and converts it to and from PNG through
 * libpng's simplified API. The indexing and the encoder rely on the array holding exactly width x
 * height pixels, so size and array change together. PNG rows run top down, so both directions pass
 * libpng a negative stride. Pixel writes leave the revision alone; Apply has to follow them before
 * a front end can notice.
 */
#include "engine/render/Texture2D.h"

#include <png.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "engine/platform/Files.h"

namespace engine {

// The count comes from the size the base has clamped, not from the parameters: a request for 0 x 5
// becomes 1 x 5 and gets 5 pixels.
Texture2D::Texture2D(int width, int height)
    : Texture(width, height),
      pixels_(static_cast<size_t>(this->width()) * this->height(), Color32{0, 0, 0, 0}) {}

Color32 Texture2D::GetPixel32(int x, int y) const {
    // The base keeps both sides at 1 or more, so the upper bound never falls below 0, which
    // std::clamp requires.
    x = std::clamp(x, 0, width() - 1);
    y = std::clamp(y, 0, height() - 1);
    // In a picture 4 wide, x = 1, y = 2 is element 2 * 4 + 1 = 9.
    return pixels_[static_cast<size_t>(y) * width() + x];
}

void Texture2D::SetPixel(int x, int y, Color color) {
    SetPixel32(x, y, Color32::From(color));
}

void Texture2D::SetPixel32(int x, int y, Color32 color) {
    // Unlike a read, a write outside is dropped; clamping it would paint over the edge pixels.
    if (x < 0 || y < 0 || x >= width() || y >= height()) return;
    pixels_[static_cast<size_t>(y) * width() + x] = color;
}

void Texture2D::Fill(Color32 color) {
    std::fill(pixels_.begin(), pixels_.end(), color);
}

void Texture2D::SetPixels32(std::vector<Color32> pixels) {
    if (pixels.size() != pixels_.size())
        throw std::invalid_argument("Texture2D.SetPixels32: " + std::to_string(pixels.size()) +
                                    " pixels for " + std::to_string(width()) + "x" +
                                    std::to_string(height()));
    pixels_ = std::move(pixels);
}

bool Texture2D::LoadImage(const std::vector<std::uint8_t>& png) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return false;
    // Set after the begin call, which fills in the file's own format; this asks libpng to convert
    // to four bytes a pixel whatever the file holds.
    image.format = PNG_FORMAT_RGBA;
    // Refuse pictures no texture of the game would be: a hostile header must not make us allocate gigabytes.
    if (image.width == 0 || image.height == 0 || image.width > 4096 || image.height > 4096) {
        // The begin call left read state allocated, and finish, which would release it, is not
        // reached here.
        png_image_free(&image);
        return false;
    }
    std::vector<std::uint8_t> buffer(PNG_IMAGE_SIZE(image));
    const auto stride = static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
    // A negative stride puts the bottom row first in the buffer, as our rows go.
    if (!png_image_finish_read(&image, nullptr, buffer.data(), -stride, nullptr)) {
        png_image_free(&image);
        return false;
    }
    const int w = static_cast<int>(image.width), h = static_cast<int>(image.height);
    std::vector<Color32> pixels(static_cast<size_t>(w) * h);
    // Copies raw bytes, so Color32 must stay four bytes in the order red, green, blue, alpha; a 2
    // x 3 picture is 24 bytes on both sides.
    std::memcpy(pixels.data(), buffer.data(), buffer.size());
    // Reached only after a full decode, so a failed one keeps the old picture. Both sides are
    // within 1 to 4096 here, so the base's clamp cannot part the size from the new array.
    Resize(w, h);
    pixels_ = std::move(pixels);
    return true;
}

std::vector<std::uint8_t> Texture2D::EncodeToPNG() const {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width());
    image.height = static_cast<png_uint_32>(height());
    image.format = PNG_FORMAT_RGBA;
    const auto stride = static_cast<png_int_32>(width() * 4);
    const auto* bottomRow = reinterpret_cast<const std::uint8_t*>(pixels_.data());
    png_alloc_size_t size = 0;
    // With no output buffer libpng only works out the size needed; the second call writes the
    // bytes.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, bottomRow, -stride, nullptr))
        throw std::runtime_error(std::string("Texture2D.EncodeToPNG: ") + image.message);
    std::vector<std::uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, bottomRow, -stride, nullptr))
        throw std::runtime_error(std::string("Texture2D.EncodeToPNG: ") + image.message);
    // The second call sets the size to the bytes really written, so the buffer is cut to that.
    out.resize(size);
    return out;
}

std::shared_ptr<Texture2D> Texture2D::LoadFromFile(const std::filesystem::path& file) {
    auto bytes = Files::ReadAll(file);
    if (!bytes) return nullptr;
    // The 1 x 1 size is a placeholder that LoadImage replaces. The revision goes 1 here, 2 in
    // LoadImage's resize, 3 in Apply.
    auto texture = std::make_shared<Texture2D>(1, 1);
    if (!texture->LoadImage(std::vector<std::uint8_t>(bytes->begin(), bytes->end()))) return nullptr;
    texture->SetName(file.stem().string());
    texture->Apply();
    return texture;
}

}  // namespace engine
