#pragma once
#include "Utilities/SingletonComponent.h"

class CarCollisionAndTriggerManager;
namespace engine {
class Transform;
}

// The panel a map shows when the car leaves the world's border.
class WorldEndPanel : public SingletonComponent<WorldEndPanel> {
public:
    // Adds or removes Open on the car's map-border list.
    void SubscribeCarTriggerManager(CarCollisionAndTriggerManager& triggerManager);
    void UnsubscribeCarTriggerManager(CarCollisionAndTriggerManager& triggerManager);

    // The map-border handler; the transform is ignored.
    virtual void Open(engine::Transform* t);
};
