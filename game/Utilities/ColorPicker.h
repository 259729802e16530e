#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/ColorSpaces.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"

enum class ColorPickerBoxType : int { HSL_HL = 0, HSV_SV = 1 };

// The game's colour panel: two boxes that pick a colour, one by hue, saturation and lightness and
// one by hue, saturation and value, each drawn here as three sliders (0..1). It keeps the picked
// colour as red, green, blue and alpha, and tells its listeners of every pick.
class ColorPicker : public engine::Component {
public:
    using ColorPickerManagerEvent = engine::Event<engine::Color>;

    engine::Color currentColor = engine::Color::white();
    engine::Ref<engine::ui::Button> hslButton, hsvButton;
    engine::Color pickerModeButtonOnColor = engine::Color::white();
    engine::Color pickerModeButtonOffColor = engine::Color::gray();
    engine::Ref<engine::GameObject> hslBox, hsvBox;
    ColorPickerBoxType boxType = ColorPickerBoxType::HSL_HL;
    // Raised with the colour on every pick, and by SetColor when asked to notify.
    ColorPickerManagerEvent onChanged;
    engine::HSL hSLColor;
    // The boxes' sliders.
    engine::Ref<engine::ui::Slider> hslHueSlider, hslSaturationSlider, hslLightnessSlider;
    engine::Ref<engine::ui::Slider> hsvHueSlider, hsvSaturationSlider, hsvValueSlider;

    // Shows a colour without the player's hand (the boxes follow it).
    void SetColor(engine::Color color, bool notify);
    // Bound to the two mode buttons.
    void OnClickChangePickerModeButton(bool isHSL);
    void SetActiveBoxType(ColorPickerBoxType type);
    // A colour picked in one of the boxes; the alpha is the picker's own.
    void OnPickedInBox(engine::Color color);

    void Start() override;

private:
    enum class Box { None, Hsl, Hsv };
    void Picked(engine::Color color, Box from);
    void ShowInBoxes(engine::Color color, Box keep);
    engine::Color FromHslBox() const;
    engine::Color FromHsvBox() const;
};
