#pragma once
#include <string>
#include <vector>

#include "Car/CarDefaultSettings.h"
#include "Utilities/ScriptableObjectSingletonComponent.h"
#include "engine/core/Json.h"

// The factory-defaults catalogue of all cars (data asset "CarDefaultSettingsManager").
class CarDefaultSettingsManager : public ScriptableObjectSingletonComponent<CarDefaultSettingsManager> {
public:
    std::vector<CarDefaultSettings> carDefaultSettings;

    // The first entry whose id equals the car id exactly; throws std::runtime_error
    // "CarDefaultSettingsManager.Find: <id>" when none does.
    const CarDefaultSettings& Find(const std::string& carId) const;
};

void from_json(const engine::Json& j, CarDefaultSettingsManager& manager);
