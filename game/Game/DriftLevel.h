#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

// A spawned drift level: where the player's car starts and the score it must reach.
class DriftLevel : public engine::Component {
public:
    engine::Ref<engine::Transform> spawnTransform;
    int scoreGoal = 0;
};
