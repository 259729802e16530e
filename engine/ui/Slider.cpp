/*
 * Keeps a value inside its range by passing each change through Constrain(), whether it comes from
 * code, a new limit or a drag.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine::ui {

float Slider::Constrain(float v) const {
    // Ordering the limits keeps the clamp valid when the minimum is set above the maximum.
    float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
    v = Mathf::Clamp(v, lo, hi);
    return wholeNumbers_ ? std::round(v) : v;
}

void Slider::SetMinValue(float v) {
    minValue_ = v;
    SetValue(value_);
}
void Slider::SetMaxValue(float v) {
    maxValue_ = v;
    // With a value of 5, a new maximum of 3 pulls it to 3 and notifies the listeners.
    SetValue(value_);
}
void Slider::SetWholeNumbers(bool v) {
    wholeNumbers_ = v;
    SetValue(value_);
}

void Slider::SetValue(float v) {
    float c = Constrain(v);
    if (c == value_) return;
    value_ = c;
    onValueChanged.Invoke(c);
}

float Slider::normalizedValue() const {
    return Mathf::InverseLerp(minValue_, maxValue_, value_);
}

void Slider::SetNormalizedValue(float t) {
    SetValue(Mathf::Lerp(minValue_, maxValue_, t));
}

bool Slider::DragTo(float v) {
    if (!IsReachable()) return false;
    SetValue(v);
    return true;
}

}  // namespace engine::ui
