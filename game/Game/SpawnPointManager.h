#pragma once
#include <vector>

#include "Utilities/SingletonComponent.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

// The places of a map scene where a car may be put: the free-drive points (the first is where a
// test drive starts) and the multiplayer points, of which it picks one no car stands on.
class SpawnPointManager : public SingletonComponent<SpawnPointManager> {
public:
    // A car within this distance of a point, on the ground plane, blocks it.
    static constexpr float kBlockingDistance = 5.5f;

    std::vector<engine::Ref<engine::Transform>> freeDriveSpawnPoints;
    std::vector<engine::Ref<engine::Transform>> multiplayerSpawnPoints;

    // A free multiplayer point at random, else any multiplayer point at random; none (and a log
    // line) when the map has no multiplayer point.
    engine::Transform* GetSpawnPointForMultiplayer();

    // A point of the list that no active car stands on, else any point, at random; none for an
    // empty list. A failure while looking at the cars is logged under `who` and counts as no
    // point being free.
    static engine::Transform* ChooseFreePoint(const std::vector<engine::Ref<engine::Transform>>& points,
                                              const char* who, bool captureErrors);
};
