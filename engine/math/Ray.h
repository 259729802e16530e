#pragma once
// A half line: where it starts and the way it goes (a unit vector).
#include "engine/math/Vector3.h"

namespace engine {

struct Ray {
    Vector3 origin;
    Vector3 direction{0, 0, 1};

    constexpr Ray() = default;
    Ray(Vector3 from, Vector3 way) : origin(from), direction(way.normalized()) {}

    // The point `distance` along the ray.
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
