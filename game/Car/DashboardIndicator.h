#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

class VehicleController;

// A turn-signal lamp of the dashboard: a placeholder whose operations do nothing.
class DashboardIndicator : public engine::Component {
public:
    enum class IndicatorDirection : int { Left = 0, Right = 1 };

    engine::Ref<engine::GameObject> indicatorON;
    IndicatorDirection indicatorDirection = IndicatorDirection::Left;
    engine::Ref<VehicleController> vehicleController;

    void Left() {}
    void Right() {}
    void ReloandIndicator() {}
};
