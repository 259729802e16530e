#pragma once
#include <memory>
#include <vector>

#include "Utilities/SingletonComponent.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"

// A stand-alone holder of multiplayer points, choosing as SpawnPointManager does.
class MultiplayerSpawnPointManager : public SingletonComponent<MultiplayerSpawnPointManager> {
public:
    std::shared_ptr<engine::Mesh> spawnPointIndicator;
    std::vector<engine::Ref<engine::Transform>> spawnPoints;

    // A free point at random, else any point at random; none (and a log line) without points.
    engine::Transform* GetSpawnPoint();
};
