/*
 * Leaves the choice of a multiplayer spawn point to the routine of SpawnPointManager and logs an
 * error when it finds none, so callers must be ready for null.
 */
#include "Game/MultiplayerSpawnPointManager.h"

#include "Game/SpawnPointManager.h"
#include "engine/core/Log.h"

engine::Transform* MultiplayerSpawnPointManager::GetSpawnPoint() {
    engine::Transform* point =
        SpawnPointManager::ChooseFreePoint(spawnPoints, "MultiplayerSpawnPointManager", false);
    if (!point) engine::Log::Error("MultiplayerSpawnPointManager: no spawn point");
    return point;
}
