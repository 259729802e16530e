#pragma once
// A value between a minimum and a maximum, dragged by the player.
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui {

class Slider : public Selectable {
public:
    UIEvent<float> onValueChanged;

    float minValue() const { return minValue_; }
    void SetMinValue(float v);
    float maxValue() const { return maxValue_; }
    void SetMaxValue(float v);
    // Whether the value snaps to whole numbers.
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool v);

    float value() const { return value_; }
    // Clamps (and snaps) the value; the listeners hear of a change.
    void SetValue(float v);
    void SetValueWithoutNotify(float v) { value_ = Constrain(v); }
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    // A player drags the handle to a value; returns whether the slider took it.
    bool DragTo(float v);

private:
    float Constrain(float v) const;
    float minValue_ = 0, maxValue_ = 1, value_ = 0;
    bool wholeNumbers_ = false;
};

}  // namespace engine::ui
