#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"

class VehicleController;

// A needle of the dashboard: it turns about its local z axis with the engine speed, the speed, the
// fuel or the engine heat of the car's controller.
class DashboardDial : public engine::Component {
public:
    enum class DialType : int { RPM = 0, Speed = 1, Fuel = 2, Heat = 3 };

    engine::Ref<VehicleController> vehicleController;
    DialType dialType = DialType::RPM;
    // The needle's local z angle at 0 and at full scale.
    engine::Vector2 zMinMax{0, 90};
    // Authored for trying the needle out; not read.
    float testValue = 0;
    // The last value shown, 0..1.
    float valueRotate = 0;
    float engineHeat = 0;
    float mphMultiplier = 0.6213712f;
    bool mph = false;

    void Awake() override;
    void Update() override;
};
