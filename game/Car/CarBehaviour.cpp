#include "Car/CarBehaviour.h"

#include "engine/core/GameObject.h"

engine::VehicleController* CarBehaviour::CarController() {
    if (!carController) carController = GetComponent<engine::VehicleController>();
    return carController.get();
}
