#pragma once
#include "engine/core/Component.h"

namespace engine {
class Collider;
}

// A trigger zone where a road ends: a traffic car whose turner part enters it is turned round
// (by -160 degrees about the vertical axis, relative to its heading, over 5 s).
class TrafficTurner : public engine::Component {
public:
    static constexpr const char* kTurnerPartTag = "TrafficTurner";
    static constexpr float kTurnDegrees = -160.0f;
    static constexpr float kTurnSeconds = 5.0f;

    void OnTriggerEnter(engine::Collider& other) override;
};
