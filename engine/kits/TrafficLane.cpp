/*
 * Treats the lane as a chain of straight legs, to measure it and to find points on it. Both
 * methods count the closing leg only on a loop.
 */
#include "engine/kits/TrafficLane.h"

namespace engine {

float TrafficLane::Length() const {
    float length = 0;
    const size_t n = points.size();
    for (size_t i = 0; i + 1 < n; ++i) length += Vector3::Distance(points[i], points[i + 1]);
    if (loop && n > 1) length += Vector3::Distance(points.back(), points.front());
    return length;
}

Vector3 TrafficLane::PointAt(float distance, int& nextIndex) const {
    const size_t n = points.size();
    nextIndex = 0;
    if (n == 0) return Vector3::zero();
    const size_t legs = loop ? n : n - 1;
    for (size_t i = 0; i < legs; ++i) {
        const Vector3 a = points[i], b = points[(i + 1) % n];
        const float leg = Vector3::Distance(a, b);
        // With points at x = 0, 10 and 30, distance 15 uses up the first leg's 10; the remaining 5
        // of 20 gives x = 15 and next index 2.
        if (distance <= leg) {
            nextIndex = static_cast<int>((i + 1) % n);
            return leg > 0 ? Vector3::Lerp(a, b, distance / leg) : a;
        }
        distance -= leg;
    }
    nextIndex = static_cast<int>(n - 1);
    return points.back();
}

}  // namespace engine
