#pragma once
#include <string>

#include "engine/core/Json.h"
#include "engine/math/Color.h"

// One car's factory customization: what a newly unlocked car gets and what repairs of old car
// records fall back to.
class CarDefaultSettings {
public:
    // The car id.
    std::string id;
    float carPaintSmothness = 0;
    float carPaintMetallic = 0;
    engine::Color carPaintColor = engine::Color::clear();
    engine::Color glassPaintColor = engine::Color::clear();
    engine::Color neonLightColor = engine::Color::clear();
    std::string wheelId = "wheel0";
    engine::Color wheelColor = engine::Color::clear();
    // Empty or "NONE" when the car has no spoiler.
    std::string spoilerId = "NONE";
    engine::Color spoilerColor = engine::Color::clear();
    float frontCamber = 0;
    float rearCamber = 0;
    float frontSuspensionDistance = 0;
    float rearSuspensionDistance = 0;
    float frontSpringForce = 0;
    float rearSpringForce = 0;
    float frontDamper = 0;
    float rearDamper = 0;
    float finalDriveRatio = 0;
    float gearShiftingThreshold = 0;
    int engineUpgradeState = 0;
    int gearBoxUpgradeState = 0;
    int brakesUpgradeState = 0;
    int turboUpgradeState = 0;
    int exhaustUpgradeState = 0;
    // "FWD", "RWD" or "AWD"; empty or "NONE" when the car has none.
    std::string drivetrain;
};

void from_json(const engine::Json& j, CarDefaultSettings& settings);
