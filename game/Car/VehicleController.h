#pragma once
#include "engine/vehicle/VehicleControllerBase.h"

// The car's vehicle controller: the platform's controller with the game's additions.
class VehicleController : public engine::VehicleControllerBase {
public:
};
