#pragma once
#include <memory>

#include "Car/CarInfo.h"
#include "Car/MaterialPickerForRenderer.h"
#include "Car/VehicleController.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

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
    VehicleController* CarController();

private:
    engine::Ref<VehicleController> carController;
};
