/*
 * Shows one brake stage as a menu row, using the stage number to find its upgrade in the shared
 * car upgrade table and passing highlights and purchase clicks to the brake menu.
 */
#include "Car/BrakeUI.h"

#include "Car/CarUpgradeManager.h"
#include "UI/MainMenu/MenuHelpers.h"
#include "UI/MainMenu/TuningMenuBrakes.h"

namespace {
const CarUpgradeManager::BrakeUpgrade* Row(int stage) {
    const CarUpgradeManager* table = CarUpgradeManager::Instance();
    return table ? table->GetBrakeUpgrade(stage) : nullptr;
}
}  // namespace

// Empty when there is no upgrade table or no row for this stage, which keeps an unknown price
// distinct from a price of zero.
std::optional<Cost> BrakeUI::StageCost() const {
    const auto* row = Row(stage);
    return row ? std::optional<Cost>(row->cost()) : std::nullopt;
}

std::string BrakeUI::HeaderText() const {
    return MenuHelpers::Localized("stage") + " " + std::to_string(stage);
}

void BrakeUI::Highlight() {
    if (objectSelected) objectSelected->SetActive(true);
    const auto* row = Row(stage);
    if (tuningMenuBrakes) tuningMenuBrakes->AdjustExtraVariablesForInfoPanel(row ? row->extraBrakes : 0);
}

void BrakeUI::OnClickUpgrade() {
    if (tuningMenuBrakes) tuningMenuBrakes->OnClickAnyUpgradeButton(stage);
}
