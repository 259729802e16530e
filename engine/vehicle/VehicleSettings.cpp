/*
 * Keeps one settings object in a runtime, wrapped in a facility: AddTo puts it there and Instance
 * reads it from the current runtime. The preset lookups check their index, since both the list and
 * the selected index are open to change.
 */
#include "engine/vehicle/VehicleSettings.h"

#include "engine/core/Runtime.h"

namespace engine {
namespace {
struct VehicleSettingsHolder : Facility {
    VehicleSettings settings;
};
}  // namespace

void VehicleSettings::AddTo(Runtime& runtime) {
    runtime.Add<VehicleSettingsHolder>();
}

VehicleSettings& VehicleSettings::Instance() {
    return Runtime::Current().Get<VehicleSettingsHolder>().settings;
}

void VehicleSettings::Reset() {
    // Assigns over the existing object, so a reference from Instance stays usable, but one to a
    // preset in the old list does not.
    Instance() = VehicleSettings{};
}

std::string VehicleSettings::SelectedBehaviorName() const {
    if (behaviorSelectedIndex < 0 || behaviorSelectedIndex >= static_cast<int>(behaviorTypes.size()))
        return {};
    return behaviorTypes[static_cast<size_t>(behaviorSelectedIndex)].behaviorName;
}

const VehicleSettings::BehaviorType& VehicleSettings::Behavior(int index) const {
    static const BehaviorType fallback{"Normal"};
    // With three presets, -1 or 3 gives the first; the fallback serves an empty list, so the
    // returned reference has an object behind it.
    if (index < 0 || index >= static_cast<int>(behaviorTypes.size()))
        return behaviorTypes.empty() ? fallback : behaviorTypes.front();
    return behaviorTypes[static_cast<size_t>(index)];
}

std::vector<VehicleSettings::BehaviorType> VehicleSettings::DefaultBehaviorTypes() {
    BehaviorType normal{"Normal"};
    BehaviorType sport{"Sport"};
    sport.frontGrip = 1.1f;
    sport.rearGrip = 1.05f;
    sport.forwardGrip = 1.05f;
    sport.steerAngleMultiplier = 0.95f;
    sport.highSpeedSteerAngleMultiplier = 0.85f;
    sport.counterSteeringFactor = 0.4f;
    sport.steeringHelperStrength = 0.05f;
    BehaviorType drift{"Drift"};
    drift.rearGrip = 0.7f;
    // The wheel multiplies this with rearGrip for its sliding grip: 0.7 * 0.55 leaves 0.385 of the
    // authored value.
    drift.rearSlideGrip = 0.55f;
    drift.steerAngleMultiplier = 1.12f;
    drift.highSpeedSteerAngleMultiplier = 2.0f;
    drift.counterSteeringFactor = 0.9f;
    drift.steeringHelperStrength = 0.0f;
    drift.angularDrag = 0.05f;
    return {normal, sport, drift};
}

}  // namespace engine
