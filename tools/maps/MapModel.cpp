/*
 * Answers geometric questions about a map: distances to roads, ground and surface heights,
 * overlaps and clear paths. Most work is done on the ground plane, where a Vector2's y holds the z
 * coordinate and box heights are ignored. Boxes become oriented rectangles for overlap tests, and
 * road queries go segment by segment through NearestOnRoad. The queries change nothing, so their
 * answers depend on what the model holds at the time of the call.
 */
#include "MapModel.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace mapgen {
namespace {
constexpr float kDegrees = 180.0f / 3.14159265358979323846f;

// A rectangle on the ground plane: centre, two unit axes and half extents along them.
struct Rect {
    Vector2 centre;
    // Must be unit length and at right angles, or the half extents and projections stop being
    // metres.
    Vector2 axis[2];
    float half[2];
};

Rect RectOf(const Box& box) {
    // For yaw 0 the axes come out as +x and +z, so size.x is measured across the heading and
    // size.z along it.
    const Vector3 f = DirectionOf(box.yaw);
    // Right of the heading: +x for a heading along +z.
    return {{box.center.x, box.center.z}, {{f.z, -f.x}, {f.x, f.z}}, {box.size.x / 2, box.size.z / 2}};
}

float Dot(Vector2 a, Vector2 b) {
    return a.x * b.x + a.y * b.y;
}

// Separating axes of two rectangles: overlap unless one of the four axes separates them.
bool Overlap(const Rect& a, const Rect& b) {
    const Vector2 d{b.centre.x - a.centre.x, b.centre.y - a.centre.y};
    for (const Rect* r : {&a, &b})
        for (const Vector2& axis : r->axis) {
            // Half the length of each rectangle's shadow on this axis.
            float ra = 0, rb = 0;
            for (int i = 0; i < 2; ++i) {
                ra += a.half[i] * std::abs(Dot(a.axis[i], axis));
                rb += b.half[i] * std::abs(Dot(b.axis[i], axis));
            }
            // Touching counts as apart: two unturned 2 m squares with centres 2 m apart give 2 >=
            // 1 + 1.
            if (std::abs(Dot(d, axis)) >= ra + rb) return false;
        }
    return true;
}

float SegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 ab{b.x - a.x, b.y - a.y};
    // This is the squared length, which is what the projection has to be divided by. A segment of
    // zero length keeps t = 0 and measures to a.
    const float length = Dot(ab, ab);
    float t = length > 0 ? Dot({p.x - a.x, p.y - a.y}, ab) / length : 0;
    // Holds the nearest point between the ends. For p = (3, 4) and a segment from (0, 0) to (10,
    // 0), t is 0.3 and the distance 4.
    t = std::clamp(t, 0.0f, 1.0f);
    const Vector2 q{a.x + ab.x * t - p.x, a.y + ab.y * t - p.y};
    return std::sqrt(Dot(q, q));
}

// The nearest point of a road's centre line to p: distance and the height of the line there.
struct Nearest {
    float distance = std::numeric_limits<float>::max();
    float height = 0;
};

// The height of p is ignored. An empty road returns the largest float as its distance, so it never
// counts as near.
Nearest NearestOnRoad(const Road& road, Vector3 p) {
    Nearest best;
    const size_t n = road.centre.size();
    const size_t segments = road.loop ? n : (n == 0 ? 0 : n - 1);
    for (size_t i = 0; i < segments; ++i) {
        const Vector3& a = road.centre[i];
        // The modulo joins a loop's last point to its first; on an open road it has no effect.
        const Vector3& b = road.centre[(i + 1) % n];
        const Vector2 ab{b.x - a.x, b.z - a.z};
        const float length = Dot(ab, ab);
        float t = length > 0 ? Dot({p.x - a.x, p.z - a.z}, ab) / length : 0;
        t = std::clamp(t, 0.0f, 1.0f);
        const float d = SegmentDistance({p.x, p.z}, {a.x, a.z}, {b.x, b.z});
        // On equal distances the earlier segment wins. The height is interpolated at the same t as
        // the nearest point.
        if (d < best.distance) best = {d, a.y + (b.y - a.y) * t};
    }
    // A single point on an open road forms no segment, so it is measured directly.
    if (n == 1) best = {std::hypot(p.x - road.centre[0].x, p.z - road.centre[0].z), road.centre[0].y};
    return best;
}
}  // namespace

float YawOf(Vector3 direction) {
    // The arguments are x before z so that +z gives 0, +x gives 90 and -x gives -90; DirectionOf
    // is the inverse for level unit directions.
    return std::atan2(direction.x, direction.z) * kDegrees;
}

Vector3 DirectionOf(float yaw) {
    const float r = yaw / kDegrees;
    return {std::sin(r), 0, std::cos(r)};
}

float Heightfield::HeightAt(float x, float z) const {
    // Points beyond the grid take the height of its nearest edge.
    float fx = std::clamp((x - originX) / cellSize, 0.0f, static_cast<float>(cellsX));
    float fz = std::clamp((z - originZ) / cellSize, 0.0f, static_cast<float>(cellsZ));
    // On the far edge fx equals cellsX, which is no cell; the last cell is used instead, with u =
    // 1.
    const int ix = std::min(static_cast<int>(fx), cellsX - 1);
    const int iz = std::min(static_cast<int>(fz), cellsZ - 1);
    const float u = fx - static_cast<float>(ix), v = fz - static_cast<float>(iz);
    // Each triangle is a plane, as in the drawn ground mesh. With h00 = 0, h10 = 1, h11 = 3, u =
    // 0.75 and v = 0.5 the result is 0.75 + 1 = 1.75.
    const float h00 = At(ix, iz), h10 = At(ix + 1, iz), h01 = At(ix, iz + 1), h11 = At(ix + 1, iz + 1);
    // Triangles (00, 11, 10) below the diagonal and (00, 01, 11) above it.
    if (u >= v) return h00 + (h10 - h00) * u + (h11 - h10) * v;
    return h00 + (h11 - h01) * u + (h01 - h00) * v;
}

bool MapModel::Inside(Vector3 p, float margin) const {
    // The edges count as inside, and a positive margin shrinks the area on each side.
    return p.x >= areaMin.x + margin && p.x <= areaMax.x - margin && p.z >= areaMin.y + margin &&
           p.z <= areaMax.y - margin;
}

float MapModel::DistanceToRoad(Vector3 p) const {
    // The distance is to a centre line, not to a road's edge, so callers add half the width
    // themselves. Without roads the largest float comes back.
    float best = std::numeric_limits<float>::max();
    for (const auto& road : roads) best = std::min(best, NearestOnRoad(road, p).distance);
    return best;
}

bool MapModel::OnRoad(Vector3 p, float margin) const {
    // A positive margin asks for p to be at least that far inside the road's edge.
    for (const auto& road : roads)
        if (NearestOnRoad(road, p).distance <= road.width / 2 - margin) return true;
    return false;
}

float MapModel::SurfaceHeight(float x, float z) const {
    // The highest surface wins where ground and roads overlap; a road counts up to its edge.
    float height = ground.HeightAt(x, z);
    for (const auto& road : roads) {
        const Nearest n = NearestOnRoad(road, {x, 0, z});
        if (n.distance <= road.width / 2) height = std::max(height, n.height);
    }
    return height;
}

bool FootprintsOverlap(const Box& a, const Box& b) {
    return Overlap(RectOf(a), RectOf(b));
}

bool Contains(const Box& box, Vector3 p) {
    const Rect r = RectOf(box);
    const Vector2 d{p.x - r.centre.x, p.z - r.centre.y};
    // Unlike the overlap test this includes the faces, and the height as well.
    return std::abs(Dot(d, r.axis[0])) <= r.half[0] && std::abs(Dot(d, r.axis[1])) <= r.half[1] &&
           std::abs(p.y - box.center.y) <= box.size.y / 2;
}

bool MapModel::Blocked(const Box& footprint) const {
    // Borders and turners are not obstacles here. Height plays no part, so boxes one above the
    // other still block.
    for (const auto* list : {&buildings, &barriers})
        for (const auto& obstacle : *list)
            if (FootprintsOverlap(footprint, obstacle)) return true;
    return false;
}

bool MapModel::ClearPath(Vector3 a, Vector3 b, float halfWidth) const {
    // Testing the two ends is enough: the area is a rectangle, so the straight line between them
    // stays within it.
    if (!Inside(a, halfWidth) || !Inside(b, halfWidth)) return false;
    const Vector3 d{b.x - a.x, 0, b.z - a.z};
    const float length = d.magnitude();
    // The box extends halfWidth past both ends. From z = 0 to z = 10 with halfWidth 1 it is 2 m
    // wide, 12 m long and centred at z = 5; equal ends give a square with yaw 0.
    const Box swept{
        "path", (a + b) * 0.5f, {halfWidth * 2, 1, length + halfWidth * 2}, length > 0 ? YawOf(d) : 0};
    return !Blocked(swept);
}

const Box* MapModel::TurnerAt(Vector3 p) const {
    // The first match wins. The pointer refers into turners, so it holds until that list changes.
    for (const auto& turner : turners)
        if (Contains(turner, p)) return &turner;
    return nullptr;
}

}  // namespace mapgen
