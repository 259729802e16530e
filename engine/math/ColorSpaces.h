#pragma once
// Hue, saturation and lightness (or value) forms of a colour, as colour pickers show it. Hue is in
// 0..1 (a full turn), the other components in 0..1; a grey has hue 0. Alpha is not part of them.
#include "engine/math/Color.h"

namespace engine {

struct HSL {
    double h = 0, s = 0, l = 0;
};
struct HSV {
    double h = 0, s = 0, v = 0;
};

HSL RgbToHsl(Color color);
// The colour of the components (clamped to 0..1; hue wraps) with the given alpha.
Color HslToRgb(HSL hsl, float alpha = 1);
HSV RgbToHsv(Color color);
Color HsvToRgb(HSV hsv, float alpha = 1);

}  // namespace engine
