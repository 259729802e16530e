#include "Game/DriftManager.h"

#include "Car/CarCollisionAndTriggerManager.h"

void DriftManager::SubscribeCarCollisionAndTriggerManager(CarCollisionAndTriggerManager& triggerManager) {
    triggerManager.onFinishedDriftMode.Add(this, [this] { OnReachedFinish(); });
}

void DriftManager::UnsubscribeCarCollisionAndTriggerManager(CarCollisionAndTriggerManager& triggerManager) {
    triggerManager.onFinishedDriftMode.Remove(this);
}

void DriftManager::OnReachedFinish() {}
