/*
 * Tries gearbox settings on the car while the sliders move and saves them only when the menu
 * closes. Until then the sliders hold the current ratio and threshold, while the stage lives in
 * the car's record; ApplyGearbox joins the two. Slider moves, the reset and UpdateUI all go
 * through OnChangeAnySlider, which applies the gearbox and rewrites both texts. An upgrade raises
 * the saved stage and applies it with the slider values of that moment.
 */
#include "UI/MainMenu/TuningMenuGearbox.h"

#include "Car/CarCustomizationApplier.h"
#include "Car/CarDefaultSettingsManager.h"
#include "Car/CarUpgradeManager.h"
#include "MainMenu/GarageManager.h"
#include "UI/Windows/GarageScreen.h"
#include "Utilities/NumberFormat.h"

void TuningMenuGearbox::Subscribe() {
    // A second opening must not add the listeners again, or one slider move would apply the
    // gearbox twice.
    if (subscribed) return;
    engine::Ref<TuningMenuGearbox> self(this);
    for (auto* slider : {&finalDriveRatioSlider, &gearShiftingThresholdSlider})
        if (*slider)
            (*slider)->onValueChanged.AddListener(this, [self](float) {
                if (self) self->OnChangeAnySlider();
            });
    subscribed = true;
}

void TuningMenuGearbox::OnOpening() {
    Subscribe();
    const auto& record = Record();
    if (!record) return;
    // Set without notifying: the listener would otherwise run ApplyGearbox after the first slider,
    // while the second still held its old value.
    if (finalDriveRatioSlider) finalDriveRatioSlider->SetValueWithoutNotify(record->FinalDriveRatio());
    if (gearShiftingThresholdSlider)
        gearShiftingThresholdSlider->SetValueWithoutNotify(record->GearShiftingThreshold());
}

void TuningMenuGearbox::ApplyGearbox() {
    const auto& record = Record();
    CarCustomizationApplier* applier = Applier();
    // Both sliders are needed, as the stage and both values go out in one call.
    if (!record || !applier || !finalDriveRatioSlider || !gearShiftingThresholdSlider) return;
    applier->ApplyGearBoxUpgrade(record->GearboxStage(), finalDriveRatioSlider->value(),
                                 gearShiftingThresholdSlider->value());
}

void TuningMenuGearbox::OnChangeAnySlider() {
    ApplyGearbox();
    const NumberFormat& format = NumberFormat::EnUS();
    if (finalDriveRatioSliderText && finalDriveRatioSlider)
        finalDriveRatioSliderText->SetText(format.FormatFixed(finalDriveRatioSlider->value(), 2));
    if (gearShiftingThresholdSliderText && gearShiftingThresholdSlider)
        gearShiftingThresholdSliderText->SetText(format.FormatFixed(gearShiftingThresholdSlider->value(), 2));
}

void TuningMenuGearbox::OnClickResetButton() {
    auto* garage = GarageManager::Instance();
    if (!garage || !garage->currentHoveredCar) return;
    const CarDefaultSettings& factory =
        CarDefaultSettingsManager::Instance()->Find(garage->currentHoveredCar->CarId());
    if (finalDriveRatioSlider) finalDriveRatioSlider->SetValueWithoutNotify(factory.finalDriveRatio);
    if (gearShiftingThresholdSlider)
        gearShiftingThresholdSlider->SetValueWithoutNotify(factory.gearShiftingThreshold);
    // The silent sets above fire no listener, so the car and the texts are brought up to date
    // here, once. The record keeps its old values until the menu closes.
    OnChangeAnySlider();
}

void TuningMenuGearbox::UpdateUI() {
    OnChangeAnySlider();
    const auto& record = Record();
    if (!record) return;
    for (auto& row : gearboxes) {
        if (!row) continue;
        row->UpdateInformations();
        ShowState(*row, record->GearboxStage());
    }
}

void TuningMenuGearbox::AdjustExtraVariablesForInfoPanel(float lessShiftTime) {
    if (!carInfoPanel) return;
    carInfoPanel->lessShiftTime = lessShiftTime;
    carInfoPanel->UpdateText();
}

void TuningMenuGearbox::OnClickAnyUpgradeButton(int stage) {
    const CarUpgradeManager* table = CarUpgradeManager::Instance();
    const auto* row = table ? table->GetGearboxUpgrade(stage) : nullptr;
    engine::Ref<TuningMenuGearbox> self(this);
    Buy(row ? std::optional<Cost>(row->cost()) : std::nullopt, "gearbox stage " + std::to_string(stage),
        [self] {
            if (self) self->UpgradeCompleted(true);
        });
}

void TuningMenuGearbox::UpgradeCompleted(bool isSuccess) {
    const auto& record = Record();
    if (!isSuccess || !record) return;
    // Raised before ApplyGearbox, which reads the stage from the record: a saved 1 becomes 2, and
    // 2 is applied.
    record->SetGearboxStage(record->GearboxStage() + 1);
    ApplyGearbox();
    AfterUpgrade();
}

void TuningMenuGearbox::OnMenuClose() {
    isOpen = false;
    const auto& record = Record();
    if (!record) return;
    // Each slider is saved on its own; a missing one leaves its saved value alone.
    if (finalDriveRatioSlider) record->SetFinalDriveRatio(finalDriveRatioSlider->value());
    if (gearShiftingThresholdSlider) record->SetGearShiftingThreshold(gearShiftingThresholdSlider->value());
}
