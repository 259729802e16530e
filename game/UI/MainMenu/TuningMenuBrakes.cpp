/*
 * Lists the brake stages of the tuned car and carries out their purchase. A click looks up the
 * stage's price and hands it to Buy; the completion callback raises the stage on the record,
 * applies it to the car and ends in AfterUpgrade.
 */
#include "UI/MainMenu/TuningMenuBrakes.h"

#include "Car/CarCustomizationApplier.h"
#include "Car/CarUpgradeManager.h"
#include "UI/Windows/GarageScreen.h"

void TuningMenuBrakes::UpdateUI() {
    const auto& record = Record();
    if (!record) return;
    for (auto& row : brakes) {
        if (!row) continue;
        row->UpdateInformations();
        ShowState(*row, record->BrakesStage());
    }
}

void TuningMenuBrakes::AdjustExtraVariablesForInfoPanel(int extraBrakes) {
    if (!carInfoPanel) return;
    carInfoPanel->extraBrakes = extraBrakes;
    carInfoPanel->UpdateText();
}

void TuningMenuBrakes::OnClickAnyUpgradeButton(int stage) {
    const CarUpgradeManager* table = CarUpgradeManager::Instance();
    // Without a table or a row for the stage, Buy receives no cost.
    const auto* row = table ? table->GetBrakeUpgrade(stage) : nullptr;
    engine::Ref<TuningMenuBrakes> self(this);
    Buy(row ? std::optional<Cost>(row->cost()) : std::nullopt, "brake stage " + std::to_string(stage),
        [self] {
            if (self) self->UpgradeCompleted(true);
        });
}

void TuningMenuBrakes::UpgradeCompleted(bool isSuccess) {
    const auto& record = Record();
    if (!isSuccess || !record) return;
    // The stage goes up by one, so 1 becomes 2, and the applier then reads the new value.
    record->SetBrakesStage(record->BrakesStage() + 1);
    if (CarCustomizationApplier* applier = Applier()) applier->ApplyBrakesUpgrade(record->BrakesStage());
    AfterUpgrade();
}
