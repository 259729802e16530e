/*
 * Runs the flow the stage menus share: opening goes through the base menu, the OnOpening hook, the
 * panel and then the rows, and a successful payment runs the caller's onPaid, which can finish
 * with AfterUpgrade.
 */
#include "UI/MainMenu/TuningMenuStages.h"

#include "Car/StageRowUI.h"
#include "engine/core/Log.h"
#include "engine/core/TypeName.h"

void TuningMenuStages::OnMenuShow() {
    TuningMenuBase::OnMenuShow();
    OnOpening();
    RefreshPanel();
    UpdateUI();
}

// With savedStage 2, rows 1 and 2 show as purchased, row 3 as purchasable and row 4 onwards as
// purchasable in future.
void TuningMenuStages::ShowState(StageRowUI& row, int savedStage) {
    if (row.stage > savedStage + 1)
        row.ShowPurchasableInFuture();
    else if (row.stage == savedStage + 1)
        row.ShowPurchasable();
    else
        row.ShowPurchased();
}

void TuningMenuStages::Buy(const std::optional<Cost>& cost, const std::string& what,
                           std::function<void()> onPaid) {
    if (!cost) {
        engine::Log::Warning("[" + engine::TypeNameOf(typeid(*this)) + "] [Buy] No upgrade row for " + what);
        return;
    }
    SendPurchase(*cost, [onPaid](bool isSuccess) {
        if (isSuccess) onPaid();
    });
}

void TuningMenuStages::AfterUpgrade() {
    if (carInfoPanel) carInfoPanel->ResetExtras();
    RefreshPanel();
    UpdateUI();
}

void TuningMenuStages::RefreshPanel() {
    if (carInfoPanel) carInfoPanel->UpdateText();
}
