#pragma once
#include "Utilities/SingletonComponent.h"

class CarCollisionAndTriggerManager;
namespace engine {
class Collider;
}

// The free-drive events of a map scene.
class InGameEventManager : public SingletonComponent<InGameEventManager> {
public:
    // Adds or removes CheckWhichEventsCheckpoint on the car's checkpoint list and
    // OnParkourEventCompleted on its parkour-finish list.
    void SubscribeCarCollisionAndTriggerManager(CarCollisionAndTriggerManager& triggerManager);
    void UnsubscribeCarCollisionAndTriggerManager(CarCollisionAndTriggerManager& triggerManager);

    // The car passed a checkpoint; the running event decides what it means.
    virtual void CheckWhichEventsCheckpoint(engine::Collider& checkpoint);
    // The car crossed a parkour course's finish line.
    virtual void OnParkourEventCompleted(engine::Collider& finishLine);
};
