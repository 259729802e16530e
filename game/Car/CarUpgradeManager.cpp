/*
 * Reads the upgrade rows from JSON, finds a row by its stage number and turns a row into a price.
 * Loading fills the five lists, the getters hand out pointers into them, and a row's cost builds a
 * key from its own fields and looks it up in the remote customization prices, so no price is
 * stored in the rows.
 */
#include "Car/CarUpgradeManager.h"

#include <string>

#include "SystemsAndManagers/RemoteData.h"

namespace {
Cost Price(const std::string& key) {
    return RemoteData::Instance().CustomizationPrices()[key];
}

// Compares the stage stored in a row, not its place in the list, so a gap does not shift the other
// stages. The pointer leads into the vector and goes stale once the list is refilled.
template <typename Row>
const Row* FirstOfStage(const std::vector<Row>& rows, int stage) {
    for (const Row& row : rows)
        if (row.stage == stage) return &row;
    return nullptr;
}
}  // namespace

// A row of stage 2 reads the key "EngineStage2".
Cost CarUpgradeManager::EngineUpgrade::cost() const {
    return Price("EngineStage" + std::to_string(stage));
}

Cost CarUpgradeManager::GearboxUpgrade::cost() const {
    return Price("Gearbox" + std::to_string(stage));
}

Cost CarUpgradeManager::BrakeUpgrade::cost() const {
    return Price("Brakes" + std::to_string(stage));
}

// The stage is not part of the key: all turbo rows share one price and all exhaust rows another.
Cost CarUpgradeManager::TurboOrExhaustUpgrade::cost() const {
    return Price(isTurbo ? "UpgradeTurbo" : "UpgradeExhaust");
}

const CarUpgradeManager::EngineUpgrade* CarUpgradeManager::GetEngineUpgrade(int stage) const {
    return FirstOfStage(engineUpgrades, stage);
}

const CarUpgradeManager::GearboxUpgrade* CarUpgradeManager::GetGearboxUpgrade(int stage) const {
    return FirstOfStage(gearboxUpgrades, stage);
}

const CarUpgradeManager::BrakeUpgrade* CarUpgradeManager::GetBrakeUpgrade(int stage) const {
    return FirstOfStage(brakeUpgrades, stage);
}

const CarUpgradeManager::TurboOrExhaustUpgrade* CarUpgradeManager::GetTurboUpgrade(int stage) const {
    return FirstOfStage(turboUpgrades, stage);
}

const CarUpgradeManager::TurboOrExhaustUpgrade* CarUpgradeManager::GetExhaustUpgrade(int stage) const {
    return FirstOfStage(exhaustUpgrades, stage);
}

void from_json(const engine::Json& j, CarUpgradeManager::EngineUpgrade& row) {
    row.stage = j.value("stage", 0);
    row.extraTorquePercentage = j.value("extraTorquePercentage", 0);
    row.extraMaxSpeedRatio = j.value("extraMaxSpeedRatio", 0);
}

void from_json(const engine::Json& j, CarUpgradeManager::GearboxUpgrade& row) {
    row.stage = j.value("stage", 0);
    // The 0.0f default makes this a float read, so a fraction such as 12.5 survives.
    row.lessShiftingTimePercentage = j.value("lessShiftingTimePercentage", 0.0f);
}

void from_json(const engine::Json& j, CarUpgradeManager::BrakeUpgrade& row) {
    row.stage = j.value("stage", 0);
    row.extraBrakes = j.value("extraBrakes", 0);
}

void from_json(const engine::Json& j, CarUpgradeManager::TurboOrExhaustUpgrade& row) {
    row.isTurbo = j.value("isTurbo", false);
    row.stage = j.value("stage", 0);
    row.extraTorque = j.value("extraTorque", 0);
}

// The elements go through the matching from_json above. A list absent from the data becomes empty,
// and its getter then returns null for any stage.
void from_json(const engine::Json& j, CarUpgradeManager& manager) {
    using M = CarUpgradeManager;
    manager.engineUpgrades = j.value("engineUpgrades", std::vector<M::EngineUpgrade>());
    manager.gearboxUpgrades = j.value("gearboxUpgrades", std::vector<M::GearboxUpgrade>());
    manager.brakeUpgrades = j.value("brakeUpgrades", std::vector<M::BrakeUpgrade>());
    manager.turboUpgrades = j.value("turboUpgrades", std::vector<M::TurboOrExhaustUpgrade>());
    manager.exhaustUpgrades = j.value("exhaustUpgrades", std::vector<M::TurboOrExhaustUpgrade>());
}
