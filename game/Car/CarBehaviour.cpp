#include "Car/CarBehaviour.h"

#include "engine/core/GameObject.h"

VehicleController* CarBehaviour::CarController() {
    if (!carController) carController = GetComponent<VehicleController>();
    return carController.get();
}
