/*
 * Stateless helpers for clamping, blending, rounding and cyclic values. The interpolation helpers
 * limit their fraction through Clamp01, except LerpUnclamped, which extrapolates. PingPong and
 * DeltaAngle both reduce their input with Repeat first, so they accept negative values and values
 * many cycles away.
 */
#pragma once
// Scalar helpers the game computes with.
#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

struct Mathf {
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    static constexpr float Epsilon = std::numeric_limits<float>::epsilon();
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    static float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Equal ends would divide by zero, so they give 0. Reversed ends work: a = 10, b = 0, v = 2.5
    // gives 0.75.
    static float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
    static float MoveTowards(float current, float target, float maxDelta) {
        // Returning the target itself prevents overshoot and ends the motion on the exact value.
        if (std::fabs(target - current) <= maxDelta) return target;
        return current + (target > current ? maxDelta : -maxDelta);
    }
    static bool Approximately(float a, float b) {
        // The tolerance grows with the larger operand; the Epsilon term keeps it above zero when
        // both are near 0.
        return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
    }
    // Rounds halves to the even neighbour, as banker's rounding does.
    static float Round(float v) { return std::nearbyint(v); }
    static int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
    static int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
    static int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
    static float Repeat(float t, float length) {
        // Floor makes negative input wrap upward: t = -1 with length 3 gives 2. The clamp catches
        // rounding just outside the range.
        return Clamp(t - std::floor(t / length) * length, 0.0f, length);
    }
    static float PingPong(float t, float length) {
        t = Repeat(t, length * 2.0f);
        // For t = 5 and length 3 the wrapped value is 5, and 3 - |5 - 3| gives 1 on the way back.
        return length - std::fabs(t - length);
    }
    static float DeltaAngle(float current, float target) {
        float d = Repeat(target - current, 360.0f);
        // Takes the shorter way round: from 10 to 350 the difference 340 becomes -20.
        if (d > 180.0f) d -= 360.0f;
        return d;
    }
    static float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
};

}  // namespace engine
