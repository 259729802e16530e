#pragma once
#include <memory>

#include "Car/CarInfo.h"
#include "Car/MaterialPickerForRenderer.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/vehicle/VehicleController.h"

// The game's face of a loaded car object.
class CarBehaviour : public engine::Component {
public:
    // Authored on the car template.
    std::shared_ptr<const CarInfo> carInfo;
    MaterialPickerForRenderer leftSignalMaterial;
    MaterialPickerForRenderer rightSignalMaterial;
    MaterialPickerForRenderer leftBrakeLightMaterial;
    MaterialPickerForRenderer rightBrakeLightMaterial;
    // The point above the car where multiplayer shows the player's identity card.
    engine::Ref<engine::Transform> positionOfIdCard;

    // The car's vehicle controller, looked up on the car object once and kept.
    engine::VehicleController* CarController();

private:
    engine::Ref<engine::VehicleController> carController;
};
