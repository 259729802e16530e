#pragma once
#include "engine/math/Vector2.h"

namespace engine::ui {

// An axis-aligned rectangle in screen pixels: x and y are its lower-left corner.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vector2 size() const { return {width, height}; }
    bool Contains(Vector2 p) const {
        return p.x >= xMin() && p.x <= xMax() && p.y >= yMin() && p.y <= yMax();
    }
    bool operator==(const Rect&) const = default;
};

}  // namespace engine::ui
