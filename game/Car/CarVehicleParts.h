#pragma once
#include "engine/core/Json.h"

namespace engine {
class GameObject;
}

// What a car template carries besides its model and customization: the physics body, the vehicle
// controller with its four wheels, the engine, turbo, horn and indicator sounds, the lamps' flares,
// and the interior with its dashboard and rear-view camera. Built from the "vehicle" figures of the
// car's data: {"mass", "engineTorque", "maxSpeed", "brakeTorque", "gearShiftingDelay", "gears",
// "maxSteerAngle", "wheelRadius", "centreOfMassHeight", "drivetrain"} and the "wheelModels" paths.
class CarVehicleParts {
public:
    static constexpr const char* kTurboSoundTemplate = "Sounds/TurboSound";

    // Wires the parts onto a freshly built car (its CarBehaviour and customization applier in place).
    static void Wire(const engine::Json& car, engine::GameObject& root);
};
