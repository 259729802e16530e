#pragma once
#include "engine/core/Component.h"

// On each checkpoint of a checkpoint race: the seconds reaching it adds to the clock.
class CheckpointComingTime : public engine::Component {
public:
    float comingTime = 0;
    float firstValue = 0;

    void Awake() override { firstValue = 9; }
    void OnEnable() override { comingTime = firstValue; }
};
