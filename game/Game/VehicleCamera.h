#pragma once
#include "engine/core/Object.h"
#include "engine/vehicle/VehicleCameraBase.h"

class CarInteriorManager;

// The follow camera of a map scene: the vehicle package's camera, which also shows the local car's
// interior in the first person and its exterior in the third.
class VehicleCamera : public engine::VehicleCameraBase {
public:
    engine::Ref<CarInteriorManager> interiorManager;

    void Start() override;

protected:
    void OnAfterLateUpdate() override;
};
