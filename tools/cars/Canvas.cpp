/*
 * Draws smooth-edged shapes into a grid of samples finer than the picture and averages them down
 * to a texture. Each shape gives Fill a bounding box and a test for a point; Fill blends the
 * colour into the samples that pass, so later shapes cover earlier ones. ToTexture reads the
 * samples without changing them.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace cargen {
namespace {
// Samples along each side of a pixel, which makes 16 for a pixel.
constexpr int kSub = 4;
}

Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      samples_(static_cast<size_t>(width * kSub) * height * kSub, {0, 0, 0, 0}) {}

// The box is in pixels and only limits the search. It is clipped to the canvas, so a shape may
// hang over the edge or miss the canvas entirely.
template <typename Inside>
void Canvas::Fill(double x0, double y0, double x1, double y1, engine::Color c, Inside inside) {
    const int sx0 = std::max(0, static_cast<int>(std::floor(x0 * kSub)));
    const int sy0 = std::max(0, static_cast<int>(std::floor(y0 * kSub)));
    const int sx1 = std::min(width_ * kSub - 1, static_cast<int>(std::ceil(x1 * kSub)));
    const int sy1 = std::min(height_ * kSub - 1, static_cast<int>(std::ceil(y1 * kSub)));
    for (int sy = sy0; sy <= sy1; ++sy)
        for (int sx = sx0; sx <= sx1; ++sx) {
            // Samples are tested at their centres: the first four in a row lie at 0.125, 0.375,
            // 0.625 and 0.875.
            const double x = (sx + 0.5) / kSub, y = (sy + 0.5) / kSub;
            if (!inside(x, y)) continue;
            auto& d = samples_[static_cast<size_t>(sy) * width_ * kSub + sx];
            // Source over destination, premultiplied.
            d = {c.r * c.a + d.r * (1 - c.a), c.g * c.a + d.g * (1 - c.a), c.b * c.a + d.b * (1 - c.a),
                 c.a + d.a * (1 - c.a)};
        }
}

void Canvas::Polygon(const std::vector<engine::Vector2>& points, engine::Color color) {
    if (points.size() < 3) return;
    double x0 = points[0].x, x1 = x0, y0 = points[0].y, y1 = y0;
    for (const auto& p : points) {
        x0 = std::min<double>(x0, p.x), x1 = std::max<double>(x1, p.x);
        y0 = std::min<double>(y0, p.y), y1 = std::max<double>(y1, p.y);
    }
    Fill(x0, y0, x1, y1, color, [&](double x, double y) {
        bool in = false;
        // Counts the edges that a ray towards +x crosses; an odd number means inside. j trails i
        // and starts at the last point, which closes the outline. A horizontal edge fails the
        // first condition, so the division by yj - yi never meets zero.
        for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const double xi = points[i].x, yi = points[i].y, xj = points[j].x, yj = points[j].y;
            if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
        }
        return in;
    });
}

void Canvas::Ellipse(engine::Vector2 c, double rx, double ry, engine::Color color) {
    Fill(c.x - rx, c.y - ry, c.x + rx, c.y + ry, color, [&](double x, double y) {
        const double dx = (x - c.x) / rx, dy = (y - c.y) / ry;
        return dx * dx + dy * dy <= 1.0;
    });
}

void Canvas::Ring(engine::Vector2 c, double inner, double outer, engine::Color color) {
    Fill(c.x - outer, c.y - outer, c.x + outer, c.y + outer, color, [&](double x, double y) {
        const double d2 = (x - c.x) * (x - c.x) + (y - c.y) * (y - c.y);
        return d2 <= outer * outer && d2 >= inner * inner;
    });
}

void Canvas::Rect(double x0, double y0, double x1, double y1, engine::Color color) {
    Fill(x0, y0, x1, y1, color, [&](double x, double y) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; });
}

engine::Texture2D Canvas::ToTexture() const {
    engine::Texture2D out(width_, height_);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            double r = 0, g = 0, b = 0, a = 0;
            for (int j = 0; j < kSub; ++j)
                for (int i = 0; i < kSub; ++i) {
                    const auto& s =
                        samples_[static_cast<size_t>(y * kSub + j) * width_ * kSub + x * kSub + i];
                    r += s.r, g += s.g, b += s.b, a += s.a;
                }
            const double n = kSub * kSub;
            a /= n;
            auto channel = [&](double premultiplied) {
                // Colours are stored multiplied by alpha and divided by it again here. With 8 of
                // 16 samples opaque red, r is 8 and a is 0.5, so v is 8 / 16 / 0.5 = 1: full red
                // at alpha 128, without a dark fringe. An empty pixel skips the division.
                double v = a > 0 ? premultiplied / n / a : 0;
                return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
            };
            out.SetPixel32(x, y,
                           {channel(r), channel(g), channel(b),
                            static_cast<std::uint8_t>(std::lround(std::clamp(a, 0.0, 1.0) * 255))});
        }
    out.Apply();
    return out;
}

// Skips one leading character and reads four pairs of hex digits as red, green, blue and alpha: in
// "#FF800040" green is "80", 128 / 255 or about 0.5. All eight digits must be there, alpha
// included.
engine::Color Hex(const char* text) {
    auto byte = [&](int i) { return std::stoi(std::string(text + 1 + 2 * i, 2), nullptr, 16) / 255.0f; };
    return {byte(0), byte(1), byte(2), byte(3)};
}

}  // namespace cargen
