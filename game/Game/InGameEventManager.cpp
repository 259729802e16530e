#include "Game/InGameEventManager.h"

#include "Car/CarCollisionAndTriggerManager.h"
#include "UI/Game/CheckpointEventInterface.h"
#include "UI/Game/TimeEventInterface.h"
#include "UI/Windows/InGameScreenButtons.h"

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

void InGameEventManager::SubscribeTimeEventInterface(TimeEventInterface& timeEventInterface) {
    timeEventInterface.startEvent.Add(this, [this](InGameEvents& eventInfo) { StartTimeEvent(eventInfo); });
}

void InGameEventManager::UnsubscribeTimeEventInterface(TimeEventInterface& timeEventInterface) {
    timeEventInterface.startEvent.Remove(this);
}

void InGameEventManager::SubscribeCheckpointInterface(CheckpointEventInterface& checkpointEventInterface) {
    checkpointEventInterface.startEvent.Add(this, [this] { StartCheckpointEvent(); });
}

void InGameEventManager::UnsubscribeCheckpointInterface(CheckpointEventInterface& checkpointEventInterface) {
    checkpointEventInterface.startEvent.Remove(this);
}

// The event clocks come with the events.
void InGameEventManager::StartTimeEvent(InGameEvents&) {}
void InGameEventManager::StartCheckpointEvent() {}

void InGameEventManager::DestroyEventLevel(std::function<void()> callback) {
    currentlyPlayingEvent = 0;
    if (callback) callback();
}

void InGameEventManager::SubscribeInGameScreenButtons(InGameScreenButtons& screenButtons) {
    screenButtons.onLeaveEvent.Add(
        this, [this](std::function<void()> callback) { DestroyEventLevel(std::move(callback)); });
}

void InGameEventManager::UnsubscribeInGameScreenButtons(InGameScreenButtons& screenButtons) {
    screenButtons.onLeaveEvent.Remove(this);
}
