#pragma once
// Column-major 4x4 matrices for the OpenGL renderer.
#include <array>
#include <cmath>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine::display {

struct Matrix4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& at(int row, int column) { return m[static_cast<size_t>(column * 4 + row)]; }
    float at(int row, int column) const { return m[static_cast<size_t>(column * 4 + row)]; }

    friend Matrix4 operator*(const Matrix4& a, const Matrix4& b) {
        Matrix4 r;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) {
                float s = 0;
                for (int k = 0; k < 4; ++k) s += a.at(i, k) * b.at(k, j);
                r.at(i, j) = s;
            }
        return r;
    }

    // Position, rotation and scale, applied scale first.
    static Matrix4 TRS(Vector3 t, Quaternion q, Vector3 s) {
        Matrix4 r;
        const Vector3 x = q * Vector3{1, 0, 0}, y = q * Vector3{0, 1, 0}, z = q * Vector3{0, 0, 1};
        r.at(0, 0) = x.x * s.x, r.at(1, 0) = x.y * s.x, r.at(2, 0) = x.z * s.x;
        r.at(0, 1) = y.x * s.y, r.at(1, 1) = y.y * s.y, r.at(2, 1) = y.z * s.y;
        r.at(0, 2) = z.x * s.z, r.at(1, 2) = z.y * s.z, r.at(2, 2) = z.z * s.z;
        r.at(0, 3) = t.x, r.at(1, 3) = t.y, r.at(2, 3) = t.z;
        return r;
    }

    // From world to the eye space of a camera at `t` turned by `q`; the engine's cameras look along
    // their +z, OpenGL's along -z, so z flips.
    static Matrix4 View(Vector3 t, Quaternion q) {
        const Quaternion inv = Quaternion::Inverse(q);
        Matrix4 r = TRS(inv * (Vector3{0, 0, 0} - t), inv, {1, 1, 1});
        for (int column = 0; column < 4; ++column) r.at(2, column) = -r.at(2, column);
        return r;
    }

    static Matrix4 Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane) {
        Matrix4 r;
        const float f = 1.0f / std::tan(fovYDegrees * 3.14159265f / 360.0f);
        r.m.fill(0);
        r.at(0, 0) = f / aspect;
        r.at(1, 1) = f;
        r.at(2, 2) = (farPlane + nearPlane) / (nearPlane - farPlane);
        r.at(2, 3) = 2 * farPlane * nearPlane / (nearPlane - farPlane);
        r.at(3, 2) = -1;
        return r;
    }

    // Where a world point lands: clip-space x, y, z and w.
    std::array<float, 4> Apply(Vector3 p) const {
        std::array<float, 4> out{};
        for (int i = 0; i < 4; ++i)
            out[static_cast<size_t>(i)] = at(i, 0) * p.x + at(i, 1) * p.y + at(i, 2) * p.z + at(i, 3);
        return out;
    }
};

}  // namespace engine::display
