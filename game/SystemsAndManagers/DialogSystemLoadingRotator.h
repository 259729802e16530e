#pragma once
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

// Spins the busy overlay's mark clockwise on real time, so it keeps turning while the game is paused.
class DialogSystemLoadingRotator : public engine::Component {
public:
    engine::Ref<engine::Transform> _transform;
    // Degrees per second.
    float RotateSpeed = 200;

    void Start() override;
    void Update() override;
};
