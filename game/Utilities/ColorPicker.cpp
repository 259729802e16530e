/*
 * Turns slider drags into a colour and mirrors that colour in the other box. A drag runs the
 * listener added in Start, which reads the three sliders of its box; Picked then stores the
 * colour, refreshes the other box and raises onChanged. Sliders are written without notification,
 * so a refresh does not come back as a new pick.
 */
#include "Utilities/ColorPicker.h"

#include "engine/ui/Image.h"

namespace {
void Put(const engine::Ref<engine::ui::Slider>& slider, double value) {
    if (slider) slider->SetValueWithoutNotify(static_cast<float>(value));
}
double Read(const engine::Ref<engine::ui::Slider>& slider) {
    // A slider that is not set reads as 0, so its box still yields a colour.
    return slider ? slider->value() : 0.0;
}
void Tint(const engine::Ref<engine::ui::Button>& button, engine::Color color) {
    if (button && button->image()) button->image()->SetColor(color);
}
}  // namespace

void ColorPicker::Start() {
    engine::Ref<ColorPicker> self(this);
    auto listen = [&](const engine::Ref<engine::ui::Slider>& slider, bool hsl) {
        if (!slider) return;
        slider->onValueChanged.AddListener(this, [self, hsl](float) {
            if (self) self->Picked(hsl ? self->FromHslBox() : self->FromHsvBox(), hsl ? Box::Hsl : Box::Hsv);
        });
    };
    for (auto* slider : {&hslHueSlider, &hslSaturationSlider, &hslLightnessSlider}) listen(*slider, true);
    for (auto* slider : {&hsvHueSlider, &hsvSaturationSlider, &hsvValueSlider}) listen(*slider, false);
    SetActiveBoxType(boxType);
}

void ColorPicker::SetActiveBoxType(ColorPickerBoxType type) {
    boxType = type;
    if (hslBox) hslBox->SetActive(false);
    if (hsvBox) hsvBox->SetActive(false);
    const bool hsv = type == ColorPickerBoxType::HSV_SV;
    // Both boxes are hidden before one is shown, so two are never left open whatever state the
    // scene started in.
    if (auto& shown = hsv ? hsvBox : hslBox) shown->SetActive(true);
    Tint(hsvButton, hsv ? pickerModeButtonOnColor : pickerModeButtonOffColor);
    Tint(hslButton, hsv ? pickerModeButtonOffColor : pickerModeButtonOnColor);
}

void ColorPicker::OnClickChangePickerModeButton(bool isHSL) {
    SetActiveBoxType(isHSL ? ColorPickerBoxType::HSL_HL : ColorPickerBoxType::HSV_SV);
}

void ColorPicker::SetColor(engine::Color color, bool notify) {
    ShowInBoxes(color, Box::None);
    // With the HSV box active hSLColor keeps its earlier value here, while Picked renews it in
    // either mode.
    if (boxType == ColorPickerBoxType::HSL_HL) hSLColor = engine::RgbToHsl(color);
    currentColor = color;
    if (notify) onChanged.Invoke(color);
}

void ColorPicker::OnPickedInBox(engine::Color color) {
    // Box::None spares neither box, so both sets of sliders move to the picked colour.
    Picked(color, Box::None);
}

void ColorPicker::Picked(engine::Color color, Box from) {
    // Must come before currentColor is overwritten: with a current alpha of 0.5, a pick that
    // arrives with alpha 1 is stored and announced with 0.5.
    color.a = currentColor.a;
    currentColor = color;
    hSLColor = engine::RgbToHsl(color);
    ShowInBoxes(color, from);
    onChanged.Invoke(color);
}

void ColorPicker::ShowInBoxes(engine::Color color, Box keep) {
    // The box the player drags keeps its sliders where they are (a grey has no hue to show).
    if (keep != Box::Hsl) {
        const engine::HSL hsl = engine::RgbToHsl(color);
        Put(hslHueSlider, hsl.h);
        Put(hslSaturationSlider, hsl.s);
        Put(hslLightnessSlider, hsl.l);
    }
    if (keep != Box::Hsv) {
        const engine::HSV hsv = engine::RgbToHsv(color);
        Put(hsvHueSlider, hsv.h);
        Put(hsvSaturationSlider, hsv.s);
        Put(hsvValueSlider, hsv.v);
    }
}

engine::Color ColorPicker::FromHslBox() const {
    return engine::HslToRgb({Read(hslHueSlider), Read(hslSaturationSlider), Read(hslLightnessSlider)});
}

engine::Color ColorPicker::FromHsvBox() const {
    return engine::HsvToRgb({Read(hsvHueSlider), Read(hsvSaturationSlider), Read(hsvValueSlider)});
}
