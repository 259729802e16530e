/*
 * Switches the handling preset of one car, keeping the present one when the index is out of range.
 */
#include "engine/vehicle/VehicleController.h"

#include "engine/vehicle/VehicleSettings.h"

namespace engine {

void VehicleController::SetBehavior(int index) {
    if (index < 0 || index >= static_cast<int>(VehicleSettings::Instance().behaviorTypes.size())) return;
    behaviorIndex_ = index;
}

}  // namespace engine
