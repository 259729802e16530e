/*
 * Converts colours between linear light and sRGB with a straight line near black and a power curve
 * above it; negative input gives 0.
 */
#include "engine/render/ColorSpace.h"

#include <cmath>

namespace engine {

float LinearToGammaSpace(float value) {
    if (value <= 0.0f) return 0.0f;
    if (value <= 0.0031308f) return value * 12.92f;
    // An input of 1 gives 1.055 - 0.055 = 1, so white stays white.
    return 1.055f * std::pow(value, 1.0f / 2.4f) - 0.055f;
}

float GammaToLinearSpace(float value) {
    if (value <= 0.0f) return 0.0f;
    if (value <= 0.04045f) return value / 12.92f;
    return std::pow((value + 0.055f) / 1.055f, 2.4f);
}

Color ToGamma(Color c) {
    return {LinearToGammaSpace(c.r), LinearToGammaSpace(c.g), LinearToGammaSpace(c.b), c.a};
}

Color ToLinear(Color c) {
    return {GammaToLinearSpace(c.r), GammaToLinearSpace(c.g), GammaToLinearSpace(c.b), c.a};
}

}  // namespace engine
