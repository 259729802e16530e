#pragma once
#include "UI/MainMenu/TuningMenuBase.h"
#include "Utilities/ColorPicker.h"
#include "engine/core/Object.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

// The body colour with its metallic and smoothness: previewed on the car as they change, saved
// when bought.
class TuningMenuBodyPaint : public TuningMenuBase {
public:
    static constexpr const char* kPriceKey = "BodyPaintColor";
    // Colour, metallic and smoothness count as unchanged within this of the saved values.
    static constexpr float kSameValue = 0.00005f;

    engine::Ref<ColorPicker> colorPicker;
    engine::Ref<engine::ui::Slider> metallicSlider, smoothnessSlider;
    engine::Ref<engine::ui::Text> metallicSliderText, smoothnessSliderText;
    bool subscribed = false;

    void OnMenuShow() override;
    void Subscribe();
    void OnClickBuyButton();
    void OnPurchase(bool isSuccess);
    void OnChangedColorPicker(engine::Color color);
    void OnChangedMetallicSlider(float value);
    void OnChangedSmoothnessSlider(float value);
    // Previews the picker's colour and the sliders unless they equal what the body shows and the
    // saved paint; a preview shows the buy button.
    void UpdateBodyColor();

    void Awake() override { Subscribe(); }
};
