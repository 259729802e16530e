#pragma once
// Conversions between linear light and the sRGB gamma encoding.
#include "engine/math/Color.h"

namespace engine {

// The sRGB encoding of a linear value; values above 1 (HDR emission) follow the same curve upwards.
float LinearToGammaSpace(float value);
float GammaToLinearSpace(float value);
// Colour channels converted one by one; alpha stays as it is.
Color ToGamma(Color linear);
Color ToLinear(Color gamma);

}  // namespace engine
