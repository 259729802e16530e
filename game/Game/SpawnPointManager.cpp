/*
 * Picks a random spawn point that no active car blocks. The references are first reduced to live
 * points, then to those farther than kBlockingDistance from the active cars, and RandomIndex draws
 * from what is left. When nothing is left the draw uses all live points, so a crowded map still
 * yields a place.
 */
#include "Game/SpawnPointManager.h"

#include <cmath>
#include <exception>
#include <string>

#include "Game/RandomIndex.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/vehicle/VehicleControllerBase.h"

namespace {
std::vector<engine::Transform*> Live(const std::vector<engine::Ref<engine::Transform>>& points) {
    std::vector<engine::Transform*> out;
    for (const auto& p : points)
        if (p) out.push_back(p.get());
    return out;
}

std::vector<engine::Transform*> FreePoints(const std::vector<engine::Transform*>& points) {
    std::vector<engine::VehicleControllerBase*> cars =
        engine::FindObjectsOfType<engine::VehicleControllerBase>(true);
    // Walks backwards so that an erase does not shift the entries still to be visited. Testing
    // before the decrement lets the unsigned index reach 0 and stop there.
    for (size_t i = cars.size(); i-- > 0;) {
        engine::VehicleControllerBase* car = cars[i];
        const engine::GameObject& object = car->gameObject();
        if (object.markedForDestroy() || !object.activeSelf() || !object.activeInHierarchy())
            cars.erase(cars.begin() + static_cast<long>(i));
    }
    std::vector<engine::Transform*> free;
    for (engine::Transform* point : points) {
        const engine::Vector3 at = point->position();
        bool taken = false;
        for (auto* car : cars) {
            const engine::Vector3 c = car->transform().position();
            // Height is left out, so a car above or below the point blocks it too. Offsets of 3
            // and 4 give a distance of 5, which blocks; 4 and 4 give about 5.66, which does not.
            if (std::hypot(c.x - at.x, c.z - at.z) <= SpawnPointManager::kBlockingDistance) taken = true;
        }
        if (!taken) free.push_back(point);
    }
    return free;
}
}  // namespace

engine::Transform* SpawnPointManager::ChooseFreePoint(
    const std::vector<engine::Ref<engine::Transform>>& points, const char* who, bool captureErrors) {
    const std::vector<engine::Transform*> all = Live(points);
    // Guards the draw below: RandomIndex gives 0 for an empty list, and from[0] would read past
    // its end.
    if (all.empty()) return nullptr;
    std::vector<engine::Transform*> candidates;
    if (captureErrors) {
        try {
            candidates = FreePoints(all);
        } catch (const std::exception& e) {
            engine::Log::Error(std::string(who) + ": " + e.what());
            candidates.clear();
        }
    } else {
        candidates = FreePoints(all);
    }
    const auto& from = candidates.empty() ? all : candidates;
    return from[static_cast<size_t>(RandomIndex(static_cast<int>(from.size())))];
}

engine::Transform* SpawnPointManager::GetSpawnPointForMultiplayer() {
    engine::Transform* point = ChooseFreePoint(multiplayerSpawnPoints, "SpawnPointManager", true);
    if (!point) engine::Log::Error("SpawnPointManager: the map has no multiplayer spawn point");
    return point;
}
