#pragma once
#include "UI/MainMenu/TuningMenuBase.h"
#include "engine/core/Object.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

// The suspension of the car being tuned: distance, spring force and damper of each axle on free
// sliders, applied as they move and saved when the menu closes; a reset puts back the factory values.
class TuningMenuSuspensions : public TuningMenuBase {
public:
    engine::Ref<engine::ui::Slider> frontSuspensionsSlider, rearSuspensionsSlider;
    engine::Ref<engine::ui::Text> frontSuspensionsSliderText, rearSuspensionsSliderText;
    engine::Ref<engine::ui::Slider> frontSpringForceSlider, rearSpringForceSlider;
    engine::Ref<engine::ui::Text> frontSpringForceSliderText, rearSpringForceSliderText;
    engine::Ref<engine::ui::Slider> frontSuspensionsDampSlider, rearSuspensionsDampSlider;
    engine::Ref<engine::ui::Text> frontSuspensionsDampSliderText, rearSuspensionsDampSliderText;
    bool subscribed = false;

    void OnMenuShow() override;
    void OnMenuClose() override;
    void Subscribe();
    // Writes the values and applies them to the car.
    void OnUpdateSuspensions();
    void OnChangeAnySlider() { OnUpdateSuspensions(); }
    void UpdateSliderTexts();
    void OnClickResetButton();

    void Awake() override { Subscribe(); }
};
