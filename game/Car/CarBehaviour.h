#pragma once
#include "engine/core/Component.h"
#include "engine/vehicle/VehicleController.h"

// The game's face of a loaded car object.
class CarBehaviour : public engine::Component {
public:
    // The car's vehicle controller, looked up on the car object once and kept.
    engine::VehicleController* CarController();

private:
    engine::Ref<engine::VehicleController> carController;
};
