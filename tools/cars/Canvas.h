#pragma once
// A small drawing surface for the generated pictures: filled shapes composited in order, sampled
// 4 × 4 times per pixel for smooth edges. Coordinates are pixels, y pointing up.
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Texture2D.h"

namespace cargen {

class Canvas {
public:
    Canvas(int width, int height);

    void Polygon(const std::vector<engine::Vector2>& points, engine::Color color);
    void Ellipse(engine::Vector2 centre, double rx, double ry, engine::Color color);
    void Circle(engine::Vector2 centre, double r, engine::Color color) { Ellipse(centre, r, r, color); }
    void Ring(engine::Vector2 centre, double inner, double outer, engine::Color color);
    void Rect(double x0, double y0, double x1, double y1, engine::Color color);

    engine::Texture2D ToTexture() const;

private:
    template <typename Inside>
    void Fill(double x0, double y0, double x1, double y1, engine::Color color, Inside inside);

    int width_, height_;
    // Premultiplied colour of every sample.
    std::vector<engine::Color> samples_;
};

// A colour from "#RRGGBBAA".
engine::Color Hex(const char* text);

}  // namespace cargen
