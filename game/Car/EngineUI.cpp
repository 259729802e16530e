/*
 * Works out what an engine stage costs and what it would add to the car currently hovered in the
 * garage, then passes the gains to the menu's info panel. The upgrade table, the garage, the car
 * and its controller may each be absent, and the lookups then end in null, no cost or a gain of 0.
 */
#include "Car/EngineUI.h"

#include <cmath>

#include "Car/CarBehaviour.h"
#include "Car/CarUpgradeManager.h"
#include "Car/VehicleController.h"
#include "MainMenu/GarageManager.h"
#include "UI/MainMenu/MenuHelpers.h"
#include "UI/MainMenu/TuningMenuEngine.h"

namespace {
const CarUpgradeManager::EngineUpgrade* Row(int stage) {
    const CarUpgradeManager* table = CarUpgradeManager::Instance();
    return table ? table->GetEngineUpgrade(stage) : nullptr;
}
VehicleController* ShownController() {
    auto* garage = GarageManager::Instance();
    ::CarBehaviour* car =
        garage && garage->currentHoveredCar ? garage->currentHoveredCar->CarBehaviour() : nullptr;
    return car ? car->CarController() : nullptr;
}
}  // namespace

std::optional<Cost> EngineUI::StageCost() const {
    const auto* row = Row(stage);
    // No value means that the stage has no row, which differs from a cost of zero.
    return row ? std::optional<Cost>(row->cost()) : std::nullopt;
}

int EngineUI::CalculateExtraTorqueForThisEngine() const {
    const auto* row = Row(stage);
    const VehicleController* car = ShownController();
    if (!row || !car) return 0;
    // A torque of 450 with 7 percent gives 31.5, shown as 32. Multiplying before dividing keeps
    // whole results exact, so that 10 percent of 300 is not rounded up to 31.
    return static_cast<int>(
        std::ceil(static_cast<double>(car->engineTorque) * row->extraTorquePercentage / 100.0));
}

int EngineUI::CalculateExtraSpeedForThisEngine() const {
    const auto* row = Row(stage);
    const VehicleController* car = ShownController();
    if (!row || !car) return 0;
    return static_cast<int>(std::ceil(static_cast<double>(car->maxSpeed) * row->extraMaxSpeedRatio / 100.0));
}

std::string EngineUI::HeaderText() const {
    return MenuHelpers::Localized("stage") + " " + std::to_string(stage);
}

void EngineUI::Highlight() {
    if (objectSelected) objectSelected->SetActive(true);
    // Without a row or a car the panel is still updated, with gains of 0.
    if (tuningMenuEngine)
        tuningMenuEngine->AdjustExtraVariablesForInfoPanel(CalculateExtraTorqueForThisEngine(),
                                                           CalculateExtraSpeedForThisEngine());
}

void EngineUI::OnClickUpgrade() {
    if (tuningMenuEngine) tuningMenuEngine->OnClickAnyUpgradeButton(stage);
}
