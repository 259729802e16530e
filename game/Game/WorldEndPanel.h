#pragma once
#include "Utilities/SingletonComponent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

class CarCollisionAndTriggerManager;
namespace engine {
class Transform;
}

// The panel a map shows for 2 s of game time when the car leaves the world's border.
class WorldEndPanel : public SingletonComponent<WorldEndPanel> {
public:
    static constexpr float kShowSeconds = 2.0f;

    // The panel's visible part, hidden until the first border exit.
    engine::Ref<engine::GameObject> content;

    // Adds or removes Open on the car's map-border list.
    void SubscribeCarTriggerManager(CarCollisionAndTriggerManager& triggerManager);
    void UnsubscribeCarTriggerManager(CarCollisionAndTriggerManager& triggerManager);

    // The map-border handler: shows the content and hides it 2 s later (each exit starts its own
    // wait; the first to end hides it). The transform is ignored.
    virtual void Open(engine::Transform* t);
    void Close();

private:
    engine::Routine HideLater();
};
