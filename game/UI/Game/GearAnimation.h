#pragma once
#include "engine/core/Component.h"
#include "engine/math/Color.h"

// Makes the button on its object pulse between its colour and a highlight.
class GearAnimation : public engine::Component {
public:
    static constexpr int kLoops = 100;

    engine::Color highlightedColor{1, 1, 1, 1};
    // Seconds of one way of the pulse.
    float duration = 1;

    // Starts the pulse on the button's target graphic.
    void Start() override;
};
