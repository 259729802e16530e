#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

// A spawned parking level: where the player's car starts.
class ParkingLevel : public engine::Component {
public:
    engine::Ref<engine::Transform> spawnTransform;
};
