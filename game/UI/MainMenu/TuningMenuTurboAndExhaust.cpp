/*
 * Shows and sells two independent ladders of stages, turbo and exhaust, told apart by the isTurbo
 * flag. A click looks up the stage's cost and hands it to Buy; once paid, UpgradeCompleted raises
 * the saved stage, applies it to the car and lets AfterUpgrade redraw the panel and rows.
 */
#include "UI/MainMenu/TuningMenuTurboAndExhaust.h"

#include "Car/CarCustomizationApplier.h"
#include "Car/CarInfo.h"
#include "UI/Windows/GarageScreen.h"

void TuningMenuTurboAndExhaust::UpdateUI() {
    const auto& record = Record();
    const CarInfo* info = Info();
    if (!record || !info) return;
    auto show = [](std::vector<engine::Ref<TurboAndExhaustUI>>& rows, bool available, int saved) {
        for (auto& row : rows) {
            if (!row) continue;
            row->UpdateInformations();
            // Availability outranks the saved stage: on a car that cannot take the part, even a
            // stage already in the record shows as locked.
            if (available) {
                row->EnablePrice();
                ShowState(*row, saved);
            } else {
                row->ShowPurchasableInFuture();
                row->DisablePrice();
            }
            if (row->notAvailableText) row->notAvailableText->gameObject().SetActive(!available);
        }
    };
    show(turbos, info->canUseTurbo, record->TurboStage());
    show(exhausts, info->hasExhaust, record->ExhaustStage());
}

void TuningMenuTurboAndExhaust::OnClickAnyUpgradeButton(int stage, bool isTurbo) {
    // A missing table and a missing row both end as an empty cost, which Buy logs and refuses.
    const CarUpgradeManager* table = CarUpgradeManager::Instance();
    const auto* row = !table    ? nullptr
                      : isTurbo ? table->GetTurboUpgrade(stage)
                                : table->GetExhaustUpgrade(stage);
    engine::Ref<TuningMenuTurboAndExhaust> self(this);
    Buy(row ? std::optional<Cost>(row->cost()) : std::nullopt,
        (isTurbo ? "turbo stage " : "exhaust stage ") + std::to_string(stage), [self, isTurbo] {
            if (self) self->UpgradeCompleted(true, isTurbo);
        });
}

void TuningMenuTurboAndExhaust::UpgradeCompleted(bool isSuccess, bool isTurbo) {
    const auto& record = Record();
    if (!isSuccess || !record) return;
    // The saved stage goes up by one, say from 1 to 2, without looking at the clicked stage; this
    // relies on stages being sold in order.
    if (isTurbo)
        record->SetTurboStage(record->TurboStage() + 1);
    else
        record->SetExhaustStage(record->ExhaustStage() + 1);
    // The applier takes the engine, turbo and exhaust stages together, so the two unchanged ones
    // are passed along with the new one.
    if (CarCustomizationApplier* applier = Applier())
        applier->ApplyEngineUpgrade(record->EngineStage(), record->TurboStage(), record->ExhaustStage());
    AfterUpgrade();
}
