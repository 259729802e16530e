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
    Instance() = VehicleSettings{};
}

std::string VehicleSettings::SelectedBehaviorName() const {
    if (behaviorSelectedIndex < 0 || behaviorSelectedIndex >= static_cast<int>(behaviorTypes.size()))
        return {};
    return behaviorTypes[static_cast<size_t>(behaviorSelectedIndex)];
}

}  // namespace engine
