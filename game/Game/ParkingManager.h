#pragma once
#include <string>

#include "Utilities/SingletonComponent.h"

class CarCollisionAndTriggerManager;

// The parking mode of a map scene.
class ParkingManager : public SingletonComponent<ParkingManager> {
public:
    // Adds or removes ParkingModeCrash on the car's crash list; the car calls them when it starts
    // and when it is destroyed.
    void SubscribeCarTriggerManager(CarCollisionAndTriggerManager& triggerManager);
    void UnsubscribeCarTriggerManager(CarCollisionAndTriggerManager& triggerManager);

    // The car hit an object with this tag (traffic and "CrashIgnore" objects never count).
    virtual void ParkingModeCrash(const std::string& crashedCollider);
};
