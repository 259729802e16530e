/*
 * Serves turbo and exhaust rows with one class: the type picks the upgrade table, the header key
 * and the flag given to the menu, while the stage picks the table row.
 */
#include "Car/TurboAndExhaustUI.h"

#include "UI/MainMenu/MenuHelpers.h"
#include "UI/MainMenu/TuningMenuTurboAndExhaust.h"

const CarUpgradeManager::TurboOrExhaustUpgrade* TurboAndExhaustUI::GetUpgrade() const {
    const CarUpgradeManager* table = CarUpgradeManager::Instance();
    if (!table) return nullptr;
    return type == Type::Turbo ? table->GetTurboUpgrade(stage) : table->GetExhaustUpgrade(stage);
}

// A missing table and a missing row both become an empty cost, which the base class treats as not
// for sale.
std::optional<Cost> TurboAndExhaustUI::StageCost() const {
    const auto* row = GetUpgrade();
    return row ? std::optional<Cost>(row->cost()) : std::nullopt;
}

std::string TurboAndExhaustUI::HeaderText() const {
    return MenuHelpers::Localized(type == Type::Turbo ? "upgradeTurbo" : "nexExhaustSystem");
}

void TurboAndExhaustUI::Highlight() {
    // Only turns the highlight on; the base class turns it off.
    if (objectSelected) objectSelected->SetActive(true);
}

void TurboAndExhaustUI::OnClickUpgrade() {
    if (tuningMenuTurboAndExhaust)
        tuningMenuTurboAndExhaust->OnClickAnyUpgradeButton(stage, type == Type::Turbo);
}
