/*
 * Stops and restarts a map's traffic by acting on three things together: the main spawner, the
 * parent object of its cars, and the spawner component on this same object. The parent is cached
 * at Start and looked up again by either switch while it is still unset, so a spawner that gets
 * its parent later still works.
 */
#include "Game/SetTrafficSpawnerParent.h"

#include "SystemsAndManagers/GameModeManager.h"
#include "SystemsAndManagers/SaveSystem/PlayerData.h"
#include "SystemsAndManagers/SaveSystem/SaveSystem.h"
#include "engine/core/RuntimeLocal.h"
#include "engine/kits/TrafficSpawner.h"

namespace {
// The first of these to wake in a run.
const engine::RuntimeLocal<engine::Ref<SetTrafficSpawnerParent>> instance;

engine::Ref<SetTrafficSpawnerParent>& InstanceRef() {
    return instance.get();
}
}  // namespace

SetTrafficSpawnerParent* SetTrafficSpawnerParent::Instance() {
    return InstanceRef().get();
}

void SetTrafficSpawnerParent::Awake() {
    if (!InstanceRef()) InstanceRef() = this;
}

void SetTrafficSpawnerParent::Start() {
    FindTrafficCarsParent();
}

void SetTrafficSpawnerParent::FindTrafficCarsParent() {
    auto* spawner = GetComponent<engine::TrafficSpawner>();
    if (spawner && spawner->trafficCarsParent) trafficCarsParent = &spawner->trafficCarsParent->gameObject();
}

void SetTrafficSpawnerParent::CloseTraffic() {
    auto* modes = GameModeManager::Instance();
    if (modes && modes->map == GameModeManager::Map::RACETRACK) return;
    if (!trafficCarsParent) FindTrafficCarsParent();
    // Closing is all or nothing: with no parent found the spawners are left as they are, whereas
    // OpenTraffic goes on without one.
    if (!trafficCarsParent) return;
    if (auto* main = engine::TrafficSpawner::Main()) main->Close();
    trafficCarsParent->SetActive(false);
    if (auto* spawner = GetComponent<engine::TrafficSpawner>()) spawner->SetEnabled(false);
}

void SetTrafficSpawnerParent::OpenTraffic() {
    auto data = SaveSystem::PlayerData();
    // With no player data the traffic stays as it is, just as with the setting off.
    if (!data || !data->SettingsData()->TrafficOn()) return;
    if (!trafficCarsParent) FindTrafficCarsParent();
    if (trafficCarsParent) trafficCarsParent->SetActive(true);
    if (auto* spawner = GetComponent<engine::TrafficSpawner>()) spawner->SetEnabled(true);
    if (auto* main = engine::TrafficSpawner::Main()) main->Initialize();
}
