#pragma once
#include "Car/VehicleController.h"
#include "Core/Cost.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

class TuningMenuDrivetrain;

// One drive type in the drivetrain menu's list.
class DrivetrainUI : public engine::Component {
public:
    VehicleController::WheelType drivetrain = VehicleController::WheelType::FWD;
    engine::Ref<TuningMenuDrivetrain> tuningMenuDrivetrain;
    engine::Ref<engine::GameObject> objectBoughtImage, selectedFrame;

    // The type's name ("FWD", "RWD", "AWD").
    std::string TypeName() const;
    // The customization price "Drivetrain" + the type's name; throws when the table lacks it.
    Cost cost() const;
    // The row's button: the equip sound, then the menu previews the drive type.
    void OnClick();
};
