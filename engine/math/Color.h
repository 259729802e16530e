/*
 * Holds colours as floats for arithmetic and as bytes for compact storage. From clamps and rounds
 * to bytes and ToColor divides by 255, so a byte colour survives the round trip; neither applies a
 * gamma curve.
 */
#pragma once
#include <cstdint>

namespace engine {

// Linear RGBA colour with components in 0..1.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }

    static Color Lerp(Color x, Color y, float t) {
        // Holding t to 0..1 keeps the result between the two colours.
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    // Alpha is scaled too and nothing is clamped: white times 2 has 2 in all four components.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr bool operator==(const Color&) const = default;
};

// 8-bit RGBA colour.
struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    static Color32 From(Color c) {
        auto q = [](float v) {
            v = v < 0 ? 0 : (v > 1 ? 1 : v);
            // Adding 0.5 before the cut rounds to the nearest byte: 0.5 becomes 128, and 1 becomes
            // 255.5, cut to 255.
            return static_cast<std::uint8_t>(v * 255.0f + 0.5f);
        };
        return {q(c.r), q(c.g), q(c.b), q(c.a)};
    }
    Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
    constexpr bool operator==(const Color32&) const = default;
};

}  // namespace engine
