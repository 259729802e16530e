/*
 * Spawns the current drift level on request and keeps it for later requests. Start hands the
 * manager to the hub, whose spawn list then reaches SpawnLevel, and OnDestroy takes it off again
 * if that happened.
 */
#include "Game/DriftManager.h"

#include "Car/CarCollisionAndTriggerManager.h"
#include "Game/DriftLevel.h"
#include "SystemsAndManagers/GameModeManager.h"
#include "SystemsAndManagers/InGameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"

void DriftManager::SubscribeCarCollisionAndTriggerManager(CarCollisionAndTriggerManager& triggerManager) {
    triggerManager.onFinishedDriftMode.Add(this, [this] { OnReachedFinish(); });
}

void DriftManager::UnsubscribeCarCollisionAndTriggerManager(CarCollisionAndTriggerManager& triggerManager) {
    triggerManager.onFinishedDriftMode.Remove(this);
}

void DriftManager::OnReachedFinish() {}

DriftLevel* DriftManager::SpawnLevel() {
    // A repeated request returns the level already in the scene, so the hub may ask more than
    // once.
    if (spawnedLevel) return spawnedLevel.get();
    const GameModeManager* modes = GameModeManager::Instance();
    // The level index is 0-based and the asset names count from 1: index 0, also used without a
    // mode manager, gives "Drift_Level_1".
    const std::string path =
        "DriftLevels/Drift_Level_" + std::to_string((modes ? modes->GetLevelIndex() : 0) + 1);
    if (!engine::Templates::Has(path)) {
        engine::Log::Error("DriftManager.SpawnLevel: no level " + path);
        return nullptr;
    }
    engine::GameObject* level = engine::Instantiate(path, DriftLevelsParent.get());
    spawnedLevel = level ? level->GetComponent<DriftLevel>() : nullptr;
    return spawnedLevel.get();
}

void DriftManager::SubscribeInGameManager(InGameManager& inGameManager) {
    inGameManager.spawnDriftlevel.Add(this, [this] { return SpawnLevel(); });
}

void DriftManager::UnsubscribeInGameManager(InGameManager& inGameManager) {
    inGameManager.spawnDriftlevel.Remove(this);
}

void DriftManager::Start() {
    if (InGameManager* hub = InGameManager::Instance()) {
        hub->SubscribeDriftManager(*this);
        isSubscribedInGameManager = true;
    }
}

void DriftManager::OnDestroy() {
    // Without a hub at Start there is nothing to undo; the hub is looked up again because it may
    // be gone by now.
    if (!isSubscribedInGameManager) return;
    if (InGameManager* hub = InGameManager::Instance()) hub->UnsubscribeDriftManager(*this);
    isSubscribedInGameManager = false;
}
