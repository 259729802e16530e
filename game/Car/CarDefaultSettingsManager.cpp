/*
 * Looks up a car's factory settings by a linear scan of the loaded list.
 */
#include "Car/CarDefaultSettingsManager.h"

#include <stdexcept>

const CarDefaultSettings& CarDefaultSettingsManager::Find(const std::string& carId) const {
    for (const auto& settings : carDefaultSettings)
        if (settings.id == carId) return settings;
    throw std::runtime_error("CarDefaultSettingsManager.Find: " + carId);
}

void from_json(const engine::Json& j, CarDefaultSettingsManager& manager) {
    // Replaces the whole list; a missing key leaves it empty, and Find then throws for every id.
    manager.carDefaultSettings = j.value("carDefaultSettings", std::vector<CarDefaultSettings>());
}
