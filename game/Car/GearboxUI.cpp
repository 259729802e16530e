/*
 * Shows one gearbox stage as a menu row: its price, its title and the shift time gained on the
 * garage's hovered car. The upgrade row and the car are looked up afresh at each call, so nothing
 * here goes stale when either changes. Highlighting the row pushes the gain to the menu's info
 * panel.
 */
#include "Car/GearboxUI.h"

#include "Car/CarBehaviour.h"
#include "Car/CarUpgradeManager.h"
#include "Car/VehicleController.h"
#include "MainMenu/GarageManager.h"
#include "UI/MainMenu/MenuHelpers.h"
#include "UI/MainMenu/TuningMenuGearbox.h"

namespace {
const CarUpgradeManager::GearboxUpgrade* Row(int stage) {
    const CarUpgradeManager* table = CarUpgradeManager::Instance();
    return table ? table->GetGearboxUpgrade(stage) : nullptr;
}
}  // namespace

std::optional<Cost> GearboxUI::StageCost() const {
    const auto* row = Row(stage);
    return row ? std::optional<Cost>(row->cost()) : std::nullopt;
}

float GearboxUI::CalculatedLessShiftingTimeForThisEngine() const {
    const auto* row = Row(stage);
    auto* garage = GarageManager::Instance();
    ::CarBehaviour* car =
        garage && garage->currentHoveredCar ? garage->currentHoveredCar->CarBehaviour() : nullptr;
    const VehicleController* controller = car ? car->CarController() : nullptr;
    // Without a table row or a car the gain is 0, which Highlight still sends to the panel.
    if (!row || !controller) return 0;
    // The percentage is in whole percent: a delay of 0.4 with 25 gives 0.4 * 25 / 100 = 0.1.
    return controller->gearShiftingDelay * row->lessShiftingTimePercentage / 100.0f;
}

std::string GearboxUI::HeaderText() const {
    return MenuHelpers::Localized("gearbox") + " " + std::to_string(stage);
}

void GearboxUI::Highlight() {
    if (objectSelected) objectSelected->SetActive(true);
    if (tuningMenuGearbox)
        tuningMenuGearbox->AdjustExtraVariablesForInfoPanel(CalculatedLessShiftingTimeForThisEngine());
}

void GearboxUI::OnClickUpgrade() {
    if (tuningMenuGearbox) tuningMenuGearbox->OnClickAnyUpgradeButton(stage);
}
