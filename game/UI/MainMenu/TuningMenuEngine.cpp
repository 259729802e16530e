/*
 * Draws the engine rows from the car's saved stage and raises that stage by one when an upgrade
 * has been bought. OnClickAnyUpgradeButton looks up the price for Buy, whose callback reaches
 * UpgradeCompleted. There the record is written first, because the stages applied to the car are
 * read back from it.
 */
#include "UI/MainMenu/TuningMenuEngine.h"

#include "Car/CarCustomizationApplier.h"
#include "Car/CarUpgradeManager.h"
#include "Car/VehicleController.h"
#include "UI/Windows/GarageScreen.h"

void TuningMenuEngine::UpdateUI() {
    VehicleController* controller = Controller();
    const auto& record = Record();
    if (!controller || !record) return;
    const int factoryStage =
        CarCustomizationApplier::GenerateDefaultEngineState(controller->GetDefaultEngineTorque());
    int saved = record->EngineStage();
    for (auto& row : engines) {
        if (!row) continue;
        row->UpdateInformations();
        if (row->stage > factoryStage) {
            row->gameObject().SetActive(true);
            ShowState(*row, saved);
            continue;
        }
        // The factory engine counts as this stage already.
        row->gameObject().SetActive(false);
        // Rows need to run in rising stage order, so that the lift is finished before a shown row
        // uses it. With factory stage 2 and saved 0, rows 1 and 2 are hidden and lift saved to 1,
        // then 2; row 3 is shown against 2.
        if (saved < row->stage) {
            record->SetEngineStage(row->stage);
            saved = row->stage;
        }
    }
}

void TuningMenuEngine::AdjustExtraVariablesForInfoPanel(int extraTorque, int extraSpeed) {
    if (!carInfoPanel) return;
    carInfoPanel->extraTorque = extraTorque;
    carInfoPanel->extraSpeed = extraSpeed;
    carInfoPanel->UpdateText();
}

void TuningMenuEngine::OnClickAnyUpgradeButton(int stage) {
    const CarUpgradeManager* table = CarUpgradeManager::Instance();
    const auto* row = table ? table->GetEngineUpgrade(stage) : nullptr;
    engine::Ref<TuningMenuEngine> self(this);
    Buy(row ? std::optional<Cost>(row->cost()) : std::nullopt, "engine stage " + std::to_string(stage),
        [self] {
            // Guards against the menu being destroyed before the callback runs.
            if (self) self->UpgradeCompleted(true);
        });
}

void TuningMenuEngine::UpgradeCompleted(bool isSuccess) {
    const auto& record = Record();
    if (!isSuccess || !record) return;
    record->SetEngineStage(record->EngineStage() + 1);
    if (CarCustomizationApplier* applier = Applier())
        applier->ApplyEngineUpgrade(record->EngineStage(), record->TurboStage(), record->ExhaustStage());
    AfterUpgrade();
}
