#pragma once
#include <vector>

#include "Core/Cost.h"
#include "Utilities/ScriptableObjectSingletonComponent.h"
#include "engine/core/Json.h"

// The upgrade stages of the five lines (data asset "CarUpgradeManager"): what each stage gives and,
// through the remote price table, what it costs. The lists are authored in stage order: the row at
// list position i holds stage i + 1.
class CarUpgradeManager : public ScriptableObjectSingletonComponent<CarUpgradeManager> {
public:
    struct EngineUpgrade {
        int stage = 0;
        // Percent of the torque and of the top speed the stage adds.
        int extraTorquePercentage = 0;
        int extraMaxSpeedRatio = 0;
        // "EngineStage" and the stage number in the customization price table.
        Cost cost() const;
    };
    struct GearboxUpgrade {
        int stage = 0;
        // Percent of the gear shifting delay the stage takes off.
        float lessShiftingTimePercentage = 0;
        Cost cost() const;
    };
    struct BrakeUpgrade {
        int stage = 0;
        // Brake torque the stage adds.
        int extraBrakes = 0;
        Cost cost() const;
    };
    struct TurboOrExhaustUpgrade {
        // Set on the turbo rows, clear on the exhaust rows: it chooses the price key.
        bool isTurbo = false;
        int stage = 0;
        int extraTorque = 0;
        Cost cost() const;
    };

    std::vector<EngineUpgrade> engineUpgrades;
    std::vector<GearboxUpgrade> gearboxUpgrades;
    std::vector<BrakeUpgrade> brakeUpgrades;
    std::vector<TurboOrExhaustUpgrade> turboUpgrades;
    std::vector<TurboOrExhaustUpgrade> exhaustUpgrades;

    // The first row of the list whose stage equals the number; none when there is no such row (the
    // caller decides: the menus offer no price for a stage without a row).
    const EngineUpgrade* GetEngineUpgrade(int stage) const;
    const GearboxUpgrade* GetGearboxUpgrade(int stage) const;
    const BrakeUpgrade* GetBrakeUpgrade(int stage) const;
    const TurboOrExhaustUpgrade* GetTurboUpgrade(int stage) const;
    const TurboOrExhaustUpgrade* GetExhaustUpgrade(int stage) const;
};

void from_json(const engine::Json& j, CarUpgradeManager::EngineUpgrade& row);
void from_json(const engine::Json& j, CarUpgradeManager::GearboxUpgrade& row);
void from_json(const engine::Json& j, CarUpgradeManager::BrakeUpgrade& row);
void from_json(const engine::Json& j, CarUpgradeManager::TurboOrExhaustUpgrade& row);
void from_json(const engine::Json& j, CarUpgradeManager& manager);
