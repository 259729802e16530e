/*
 * Collects flat polygons into one list of vertices with texture coordinates, and one triangle list
 * per submesh. Box and Extrude only work out corner points and a rough outward direction, then
 * pass each side to Face, which fixes the winding, asks Project for the coordinates and appends
 * the triangles. Corners are not shared between faces, which keeps the edges hard. ToJson can be
 * called once the shapes are in and leaves the builder unchanged.
 */
#include "MeshBuilder.h"

#include <algorithm>
#include <cmath>

namespace cargen {

// Halves round away from zero. Round(-0.00004) scales to -0.4, which rounds to a negative zero,
// and the last line turns that into plain 0.
double Round(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    double r = std::round(value * scale) / scale;
    return r == 0 ? 0.0 : r;  // no "-0"
}

MeshBuilder::MeshBuilder(std::string name, int subMeshCount, engine::Vector3 extents)
    : name_(std::move(name)), extents_(extents), subMeshes_(static_cast<size_t>(subMeshCount)) {}

// The normal need not have unit length, since only the sizes and signs of its components are
// compared.
engine::Vector2 MeshBuilder::Project(engine::Vector3 p, engine::Vector3 n) const {
    // A box atlas: sides in the lower half (left, right), top in the upper left, ends upper right.
    auto unit = [](float v, float size) { return size > 0 ? v / size + 0.5f : 0.5f; };
    const float ax = std::abs(n.x), ay = std::abs(n.y), az = std::abs(n.z);
    // On a tie x wins over y, and y over z. Height is divided by twice the extent, so y = 0 lands
    // mid-range. With extents of 1, the point (0.5, 0.5, 0.5) on a +x face gets u = 1 * 0.5 + 0.5
    // = 1 and v = 0.75 * 0.5 = 0.375.
    if (ax >= ay && ax >= az)
        return {unit(p.z, extents_.z) * 0.5f + (n.x > 0 ? 0.5f : 0.0f), unit(p.y, extents_.y * 2) * 0.5f};
    if (ay >= az) return {unit(p.x, extents_.x) * 0.5f, 0.5f + unit(p.z, extents_.z) * 0.5f};
    return {0.5f + unit(p.x, extents_.x) * 0.5f, 0.5f + unit(p.y, extents_.y * 2) * 0.5f};
}

void MeshBuilder::Face(int subMesh, std::vector<engine::Vector3> points, engine::Vector3 outward) {
    if (points.size() < 3) return;
    // Newell's normal of the polygon as given.
    engine::Vector3 normal;
    for (size_t i = 0; i < points.size(); ++i) {
        const auto& a = points[i];
        const auto& b = points[(i + 1) % points.size()];
        normal +=
            engine::Vector3{(a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y)};
    }
    // Only the sign matters here, so `outward` may be approximate, but it must not lie in the
    // plane of the polygon.
    if (engine::Vector3::Dot(normal, outward) < 0) std::reverse(points.begin(), points.end());
    const int first = static_cast<int>(vertices_.size());
    for (const auto& p : points) {
        vertices_.push_back(p);
        uv_.push_back(Project(p, outward));
    }
    auto& triangles = subMeshes_[static_cast<size_t>(subMesh)];
    // A fan from the first corner, which is correct only for convex polygons: four corners give
    // (0, 1, 2) and (0, 2, 3).
    for (size_t i = 1; i + 1 < points.size(); ++i) {
        triangles.push_back(first);
        triangles.push_back(first + static_cast<int>(i));
        triangles.push_back(first + static_cast<int>(i) + 1);
    }
}

// A positive angle lowers the +z end, because y becomes -z * sin(a).
void MeshBuilder::Box(int subMesh, engine::Vector3 c, engine::Vector3 s, double angleXDeg) {
    const double a = angleXDeg * 3.14159265358979323846 / 180.0;
    const float ca = static_cast<float>(std::cos(a)), sa = static_cast<float>(std::sin(a));
    auto rotate = [&](engine::Vector3 v) {
        return engine::Vector3{v.x, v.y * ca - v.z * sa, v.y * sa + v.z * ca};
    };
    auto corner = [&](float x, float y, float z) {
        return c + rotate({x * s.x / 2, y * s.y / 2, z * s.z / 2});
    };
    const engine::Vector3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {-1.0f, 1.0f}) {
            std::vector<engine::Vector3> quad;
            // The same corner order serves both signs, so the quad on the negative side comes out
            // backwards and Face reverses it.
            const float u[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (const auto& q : u) {
                float p[3];
                p[axis] = sign;
                p[(axis + 1) % 3] = q[0];
                p[(axis + 2) % 3] = q[1];
                quad.push_back(corner(p[0], p[1], p[2]));
            }
            Face(subMesh, quad, rotate(axes[axis] * sign));
        }
}

// The x of a profile point is its z in the mesh. x0 must be less than x1, or the caps face
// inwards.
void MeshBuilder::Extrude(int subMesh, const std::vector<engine::Vector2>& profile, double x0, double x1) {
    const float a = static_cast<float>(x0), b = static_cast<float>(x1);
    std::vector<engine::Vector3> left, right;
    engine::Vector2 centre;
    for (const auto& p : profile) {
        left.push_back({a, p.y, p.x});
        right.push_back({b, p.y, p.x});
        centre += p;
    }
    centre = centre * (1.0f / static_cast<float>(profile.size()));
    Face(subMesh, left, {-1, 0, 0});
    Face(subMesh, right, {1, 0, 0});
    for (size_t i = 0; i < profile.size(); ++i) {
        const auto& p = profile[i];
        const auto& q = profile[(i + 1) % profile.size()];
        // The average of the corners lies inside a convex profile, so the line from it to an
        // edge's middle points outwards.
        const engine::Vector2 mid = (p + q) * 0.5f - centre;
        Face(subMesh, {{a, p.y, p.x}, {b, p.y, p.x}, {b, q.y, q.x}, {a, q.y, q.x}}, {0, mid.y, mid.x});
    }
}

engine::Json MeshBuilder::ToJson() const {
    engine::Json vertices = engine::Json::array(), uv = engine::Json::array(),
                 subMeshes = engine::Json::array();
    for (const auto& v : vertices_) {
        vertices.push_back(Round(v.x));
        vertices.push_back(Round(v.y));
        vertices.push_back(Round(v.z));
    }
    for (const auto& t : uv_) {
        uv.push_back(Round(t.x));
        uv.push_back(Round(t.y));
    }
    for (const auto& triangles : subMeshes_) subMeshes.push_back(triangles);
    return {{"name", name_}, {"vertices", vertices}, {"uv", uv}, {"subMeshes", subMeshes}};
}

}  // namespace cargen
