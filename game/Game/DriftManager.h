#pragma once
#include "Utilities/SingletonComponent.h"

class CarCollisionAndTriggerManager;

// The drift mode of a map scene.
class DriftManager : public SingletonComponent<DriftManager> {
public:
    // Adds or removes OnReachedFinish on the car's drift-finish list.
    void SubscribeCarCollisionAndTriggerManager(CarCollisionAndTriggerManager& triggerManager);
    void UnsubscribeCarCollisionAndTriggerManager(CarCollisionAndTriggerManager& triggerManager);

    // The car entered the drift level's finish.
    virtual void OnReachedFinish();
};
