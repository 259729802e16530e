#pragma once
#include <vector>

#include "Car/GearboxUI.h"
#include "UI/MainMenu/TuningMenuStages.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

// The gearbox stages of the car being tuned, and its gearing: the final drive ratio and the gear
// shifting threshold, free sliders applied as they move and saved when the menu closes.
class TuningMenuGearbox : public TuningMenuStages {
public:
    std::vector<engine::Ref<GearboxUI>> gearboxes;
    engine::Ref<engine::ui::Slider> finalDriveRatioSlider, gearShiftingThresholdSlider;
    engine::Ref<engine::ui::Text> finalDriveRatioSliderText, gearShiftingThresholdSliderText;
    bool subscribed = false;

    void UpdateUI() override;
    void OnMenuClose() override;
    void OnClickAnyUpgradeButton(int stage);
    void UpgradeCompleted(bool isSuccess);
    void AdjustExtraVariablesForInfoPanel(float lessShiftTime);
    void Subscribe();
    // Applies the saved stage with the sliders' gearing and writes their values.
    void OnChangeAnySlider();
    // The sliders back on the shown car's factory gearing.
    void OnClickResetButton();

    void Awake() override { Subscribe(); }

protected:
    void OnOpening() override;

private:
    void ApplyGearbox();
};
