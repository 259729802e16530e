#pragma once
// The vehicle controller of one car: its driving assists and the handling preset it drives with.
#include "engine/core/Component.h"
#include "engine/vehicle/VehicleAssists.h"

namespace engine {

class VehicleController : public Component {
public:
    VehicleAssists assists;

    // The handling preset of this car, an index into VehicleSettings::behaviorTypes.
    int behaviorIndex() const { return behaviorIndex_; }
    // Takes the preset; an index outside the global list is ignored.
    void SetBehavior(int index);

private:
    int behaviorIndex_ = 0;
};

}  // namespace engine
