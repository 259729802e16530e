#pragma once
#include <memory>

#include "SystemsAndManagers/SaveSystem/CarMaterialData.h"
#include "UI/MainMenu/TuningMenuBase.h"
#include "Utilities/ColorPicker.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

class CarCustomizationApplier;
class CarPaintDB;

// What the glass and neon menus share: a colour from the picker and its strength from a slider
// (the colour's alpha), every change previewed on the car, saved when bought.
class TuningMenuAlphaPaint : public TuningMenuBase {
public:
    using PaintPtr = std::shared_ptr<SaveSystemDataArchitecture::CarMaterialData>;

    engine::Ref<ColorPicker> colorPicker;
    engine::Ref<engine::ui::Slider> alphaSlider;
    engine::Ref<engine::ui::Text> alphaSliderText;
    bool subscribed = false;

    void OnMenuShow() override;
    void Subscribe();
    void OnClickBuyButton();
    void OnPurchase(bool isSuccess);
    void OnChangedColorPicker(engine::Color color);
    void OnChangedAlphaSlider(float value);
    // Previews the picker's colour with the slider as alpha and shows the buy button.
    void UpdateAlpha();

    void Awake() override { Subscribe(); }

protected:
    // The menu's paint: its price key, slider range, saved record and preview.
    virtual const char* PriceKey() const = 0;
    virtual engine::Vector2 AlphaLimit(const CarPaintDB& db) const = 0;
    virtual const PaintPtr& SavedPaint() const = 0;
    virtual void SetSavedPaint(PaintPtr paint) const = 0;
    virtual void Preview(CarCustomizationApplier& applier, engine::Color color) const = 0;

private:
    engine::Color Picked() const;
};
