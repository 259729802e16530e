#pragma once
// How much a tyre grips as it slips: the grip rises to its extremum, then falls to the asymptote
// as the slip grows past it. Slips are dimensionless (speed of sliding over rolling speed).
#include <cmath>

namespace engine {

struct WheelFrictionCurve {
    float extremumSlip = 0.4f;
    float extremumValue = 1.0f;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    // Multiplies the whole curve.
    float stiffness = 1.0f;

    // The most grip (a friction coefficient) the tyre offers at a slip: the extremum while the slip
    // is at most the extremum slip, easing down to the asymptote by the asymptote slip.
    float GripLimit(float slip) const {
        float s = std::fabs(slip);
        float value;
        if (s <= extremumSlip || asymptoteSlip <= extremumSlip) {
            value = s <= extremumSlip ? extremumValue : asymptoteValue;
        } else if (s >= asymptoteSlip) {
            value = asymptoteValue;
        } else {
            float t = (s - extremumSlip) / (asymptoteSlip - extremumSlip);
            t = t * t * (3.0f - 2.0f * t);
            value = extremumValue + (asymptoteValue - extremumValue) * t;
        }
        return value * stiffness;
    }
};

}  // namespace engine
