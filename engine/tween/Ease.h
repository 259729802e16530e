#pragma once
// Easing curves: how a tween's progress (0..1 of its time) maps to the share of its change.
#include <functional>

namespace engine::tween {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The easing every tween gets unless it is given another.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// The eased share at progress t; 0 at t <= 0 and 1 at t >= 1 for every curve.
float Evaluate(Ease ease, float t);

using EaseFunction = std::function<float(float)>;

}  // namespace engine::tween
