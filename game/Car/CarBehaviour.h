#pragma once
#include "Car/VehicleController.h"
#include "engine/core/Component.h"

// The game's face of a loaded car object.
class CarBehaviour : public engine::Component {
public:
    // The car's vehicle controller, looked up on the car object once and kept.
    VehicleController* CarController();

private:
    engine::Ref<VehicleController> carController;
};
