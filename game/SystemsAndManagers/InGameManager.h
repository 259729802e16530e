#pragma once
#include "Car/CarBehaviour.h"
#include "Utilities/SingletonComponent.h"

// The hub of a map scene.
class InGameManager : public SingletonComponent<InGameManager> {
public:
    // The local player's car, set when the hub spawns it; none before.
    engine::Ref<CarBehaviour> localVehicleBehaviour;

    // Registers, marks the scene as a game scene and goes back to the start-up scene when the game
    // did not pass through it.
    void Awake() override;
};
