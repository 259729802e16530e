#pragma once
#include "Car/CarBehaviour.h"
#include "Utilities/SingletonComponent.h"

class CarCollisionAndTriggerManager;
class MysteryReward;
namespace engine {
class Collider;
class Transform;
}  // namespace engine

// The hub of a map scene.
class InGameManager : public SingletonComponent<InGameManager> {
public:
    // The local player's car, set when the hub spawns it; none before.
    engine::Ref<CarBehaviour> localVehicleBehaviour;

    // Registers, marks the scene as a game scene and goes back to the start-up scene when the game
    // did not pass through it.
    void Awake() override;

    // Adds or removes the hub's handlers on the car's lists: map border, event area enter and exit,
    // mystery reward. The car calls them when it starts and when it is destroyed.
    void SubscribeCarCollisionAndTriggerManager(CarCollisionAndTriggerManager& triggerManager);
    void UnsubscribeCarCollisionAndTriggerManager(CarCollisionAndTriggerManager& triggerManager);

    // Puts the car back at a spawn point (the given one, or the mode's).
    virtual void ReturnToSpawnPoint(engine::Transform* customSpawnPoint);
    virtual void OnEnterEventArea(engine::Collider& eventArea);
    virtual void OnExitEventArea();
    virtual void OnCollectMysteryReward(MysteryReward& mysteryReward);
};
