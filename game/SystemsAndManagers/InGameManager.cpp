#include "SystemsAndManagers/InGameManager.h"

#include "Car/CarCollisionAndTriggerManager.h"
#include "Core/Initializer.h"
#include "Core/SceneDeterminer.h"
#include "Scenes/GameScenes.h"
#include "engine/core/SceneManager.h"

void InGameManager::Awake() {
    SetInstance();
    SceneDeterminer::SetSceneType(SceneType::Game);
    if (!Initializer::Initialized) engine::SceneManager::LoadScene(GameScenes::Startup);
}

void InGameManager::SubscribeCarCollisionAndTriggerManager(CarCollisionAndTriggerManager& triggerManager) {
    triggerManager.onExitMapBorders.Add(this,
                                        [this](engine::Transform* point) { ReturnToSpawnPoint(point); });
    triggerManager.onEnterEventArea.Add(this, [this](engine::Collider& area) { OnEnterEventArea(area); });
    triggerManager.getMysteryReward.Add(this,
                                        [this](MysteryReward& reward) { OnCollectMysteryReward(reward); });
    triggerManager.onExitEventArea.Add(this, [this] { OnExitEventArea(); });
}

void InGameManager::UnsubscribeCarCollisionAndTriggerManager(CarCollisionAndTriggerManager& triggerManager) {
    triggerManager.onExitMapBorders.Remove(this);
    triggerManager.onEnterEventArea.Remove(this);
    triggerManager.getMysteryReward.Remove(this);
    triggerManager.onExitEventArea.Remove(this);
}

void InGameManager::ReturnToSpawnPoint(engine::Transform*) {}
void InGameManager::OnEnterEventArea(engine::Collider&) {}
void InGameManager::OnExitEventArea() {}
void InGameManager::OnCollectMysteryReward(MysteryReward&) {}
