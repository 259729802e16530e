#include "Game/InGameEventManager.h"

#include "Car/CarCollisionAndTriggerManager.h"

void InGameEventManager::SubscribeCarCollisionAndTriggerManager(
    CarCollisionAndTriggerManager& triggerManager) {
    triggerManager.onEnterCheckpoint.Add(
        this, [this](engine::Collider& checkpoint) { CheckWhichEventsCheckpoint(checkpoint); });
    triggerManager.onFinishedParkourMode.Add(
        this, [this](engine::Collider& finishLine) { OnParkourEventCompleted(finishLine); });
}

void InGameEventManager::UnsubscribeCarCollisionAndTriggerManager(
    CarCollisionAndTriggerManager& triggerManager) {
    triggerManager.onEnterCheckpoint.Remove(this);
    triggerManager.onFinishedParkourMode.Remove(this);
}

void InGameEventManager::CheckWhichEventsCheckpoint(engine::Collider&) {}
void InGameEventManager::OnParkourEventCompleted(engine::Collider&) {}
