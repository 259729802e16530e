#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

// The root of a parking level: its bays in the order they are parked in, and where the car starts.
class ParkingLevel : public engine::Component {
public:
    // How the level was authored; the game reads none of it.
    enum class Difficulty : int { Tutorial = 0, Easy, EasyMedium, Medium, MediumHard, Hard, Hardcore };

    std::vector<engine::Ref<engine::GameObject>> parkingAreas;
    int levelNumber = 0;
    // Authored, not read: the crash limit is the parking manager's own.
    int maxCrashesAllowed = 1;
    engine::Ref<engine::Transform> spawnTransform;
    Difficulty difficulty = Difficulty::Tutorial;
};
