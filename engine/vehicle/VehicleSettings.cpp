#include "engine/vehicle/VehicleSettings.h"

#include "engine/core/StaticResets.h"

namespace engine {
namespace {
const bool registered = [] {
    StaticResets::Add("engine.VehicleSettings", [] { VehicleSettings::Reset(); });
    return true;
}();
}  // namespace

VehicleSettings& VehicleSettings::Instance() {
    static VehicleSettings settings;
    return settings;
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
