#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

// The root of a drift level: its finish, where the car starts, the score to beat and the time limit.
class DriftLevel : public engine::Component {
public:
    // The car knows the finish by its tag "DriftFinishPoint".
    engine::Ref<engine::GameObject> finishPoint;
    engine::Ref<engine::Transform> spawnTransform;
    // Authored, not read.
    int levelNumber = 0;
    int scoreGoal = 10000;
    // Seconds.
    int time = 60;
};
