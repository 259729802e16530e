/*
 * Converts colours between RGB and two hue-based forms. Hue picks a sixth of the colour circle
 * from whichever component is largest, and Channel undoes this by rebuilding red, green and blue
 * from the hue, the chroma and the largest component. HSL and HSV differ just in how they derive
 * chroma and that largest component. Components are clamped and hue is wrapped before use, so the
 * shared helpers can rely on their ranges.
 */
#include "engine/math/ColorSpaces.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
double Clamp01(double v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}
// Floor rather than truncation brings negative hues into range too: -0.25 becomes 0.75, and a full
// turn of 1 becomes 0.
double WrapHue(double h) {
    h -= std::floor(h);
    return h;
}
// The hue of a colour with the given largest and smallest component; 0 for a grey.
double Hue(double r, double g, double b, double max, double delta) {
    if (delta <= 0) return 0;
    double h;
    // Exact comparison works because max is a copy of one of the three components.
    if (max == r)
        h = (g - b) / delta + (g < b ? 6 : 0);
    else if (max == g)
        h = (b - r) / delta + 2;
    else
        h = (r - g) / delta + 4;
    return h / 6;
}
// One channel from the hue: the largest component less the chroma where the hue is away from the
// channel (red at offset 5, green 3, blue 1).
double Channel(double h, double offset, double chroma, double max) {
    // At hue 0 red has k = 5, so t is 0 and it keeps max; green has k = 3, so t is 1 and it drops
    // by the full chroma.
    const double k = std::fmod(offset + h * 6, 6.0);
    const double t = std::max(0.0, std::min({k, 4 - k, 1.0}));
    return max - chroma * t;
}
}  // namespace

HSL RgbToHsl(Color color) {
    const double r = Clamp01(color.r), g = Clamp01(color.g), b = Clamp01(color.b);
    const double max = std::max({r, g, b}), min = std::min({r, g, b});
    const double delta = max - min;
    HSL out;
    out.l = (max + min) / 2;
    // The delta test also covers black and white, where the divisor would be 0.
    out.s = delta <= 0 ? 0 : delta / (1 - std::fabs(2 * out.l - 1));
    out.s = Clamp01(out.s);
    out.h = Hue(r, g, b, max, delta);
    return out;
}

Color HslToRgb(HSL hsl, float alpha) {
    const double h = WrapHue(hsl.h), s = Clamp01(hsl.s), l = Clamp01(hsl.l);
    const double chroma = (1 - std::fabs(2 * l - 1)) * s;
    // Lightness lies midway between the largest and smallest component: l = 0.75 and s = 1 give
    // chroma 0.5 and max 1.
    const double max = l + chroma / 2;
    return {static_cast<float>(Channel(h, 5, chroma, max)), static_cast<float>(Channel(h, 3, chroma, max)),
            static_cast<float>(Channel(h, 1, chroma, max)), alpha};
}

HSV RgbToHsv(Color color) {
    const double r = Clamp01(color.r), g = Clamp01(color.g), b = Clamp01(color.b);
    const double max = std::max({r, g, b}), min = std::min({r, g, b});
    const double delta = max - min;
    HSV out;
    out.v = max;
    out.s = max <= 0 ? 0 : delta / max;
    out.h = Hue(r, g, b, max, delta);
    return out;
}

Color HsvToRgb(HSV hsv, float alpha) {
    const double h = WrapHue(hsv.h), s = Clamp01(hsv.s), v = Clamp01(hsv.v);
    const double chroma = v * s;
    return {static_cast<float>(Channel(h, 5, chroma, v)), static_cast<float>(Channel(h, 3, chroma, v)),
            static_cast<float>(Channel(h, 1, chroma, v)), alpha};
}

}  // namespace engine
