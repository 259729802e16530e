/*
 * Previews a paint on the garage car and puts it on the saved record once it is paid for. Picker
 * and slider events meet in UpdateBodyColor, which paints the car and offers the buy button; the
 * purchase answer then copies the values to the record. The widgets themselves hold the unsaved
 * choice, so what gets saved is what they show when the answer arrives.
 */
#include "UI/MainMenu/TuningMenuBodyPaint.h"

#include <cmath>

#include "Car/CarCustomizationApplier.h"
#include "Car/CarPaintDB.h"
#include "UI/Windows/GarageScreen.h"
#include "Utilities/NumberFormat.h"

namespace {
bool Near(float a, float b) {
    return std::fabs(a - b) <= TuningMenuBodyPaint::kSameValue;
}
}  // namespace

void TuningMenuBodyPaint::Subscribe() {
    // Awake and OnMenuShow both come here; the flag keeps the handlers from being added twice.
    if (subscribed) return;
    engine::Ref<TuningMenuBodyPaint> self(this);
    if (colorPicker)
        colorPicker->onChanged.Add(this, [self](engine::Color color) {
            if (self) self->OnChangedColorPicker(color);
        });
    if (metallicSlider)
        metallicSlider->onValueChanged.AddListener(this, [self](float value) {
            if (self) self->OnChangedMetallicSlider(value);
        });
    if (smoothnessSlider)
        smoothnessSlider->onValueChanged.AddListener(this, [self](float value) {
            if (self) self->OnChangedSmoothnessSlider(value);
        });
    subscribed = true;
}

void TuningMenuBodyPaint::OnChangedColorPicker(engine::Color) {
    UpdateBodyColor();
}
void TuningMenuBodyPaint::OnChangedMetallicSlider(float) {
    UpdateBodyColor();
}
void TuningMenuBodyPaint::OnChangedSmoothnessSlider(float) {
    UpdateBodyColor();
}

void TuningMenuBodyPaint::OnMenuShow() {
    TuningMenuBase::OnMenuShow();
    Subscribe();
    const auto& paint = Record()->BodyMaterialData();
    // The sliders are set without notifying, so no preview runs while the widgets are still half
    // filled.
    metallicSlider->SetValueWithoutNotify(paint->Metallic());
    smoothnessSlider->SetValueWithoutNotify(paint->Smoothness());
    colorPicker->SetColor(paint->MainColor()->Color(), true);
    if (const CarPaintDB* db = CarPaintDB::Instance()) {
        metallicSlider->SetMinValue(db->metallicLimit.x);
        metallicSlider->SetMaxValue(db->metallicLimit.y);
        smoothnessSlider->SetMinValue(db->smoothnessLimit.x);
        smoothnessSlider->SetMaxValue(db->smoothnessLimit.y);
    }
    UpdateBodyColor();
    GarageScreen& garage = Garage();
    // Must follow UpdateBodyColor, which may have just shown the button; a freshly opened menu has
    // nothing to buy yet.
    garage.SetActiveBuyButton(false);
    garage.SetBuyButtonUI(CustomizationPrice(kPriceKey), false, false);
    TakeOver(garage.buyButtonExtraActions, [this] { OnClickBuyButton(); });
}

void TuningMenuBodyPaint::UpdateBodyColor() {
    const NumberFormat& format = NumberFormat::EnUS();
    if (metallicSliderText) metallicSliderText->SetText(format.FormatFixed(metallicSlider->value(), 1));
    if (smoothnessSliderText) smoothnessSliderText->SetText(format.FormatFixed(smoothnessSlider->value(), 1));
    CarCustomizationApplier* applier = Applier();
    if (!applier || !Record()) return;
    const engine::Color shown = applier->GetBodyColor();
    const engine::Color picked = colorPicker->currentColor;
    const auto& saved = Record()->BodyMaterialData();
    // The colour is compared with what the body shows, the sliders with the record. With a saved
    // metallic of 0.5, a slider at 0.50002 is 0.00002 away and counts as the same, while 0.501
    // repaints the car.
    if (Near(shown.r, picked.r) && Near(shown.g, picked.g) && Near(shown.b, picked.b) &&
        Near(metallicSlider->value(), saved->Metallic()) &&
        Near(smoothnessSlider->value(), saved->Smoothness()))
        return;
    applier->ApplyCarPaint(smoothnessSlider->value(), metallicSlider->value(), picked);
    Garage().SetActiveBuyButton(true);
}

void TuningMenuBodyPaint::OnClickBuyButton() {
    SendPurchase(CustomizationPrice(kPriceKey), [this](bool isSuccess) { OnPurchase(isSuccess); });
}

void TuningMenuBodyPaint::OnPurchase(bool isSuccess) {
    if (!isSuccess) return;
    Garage().SetActiveBuyButton(false);
    // A new object replaces the record's paint data, so the old one is not altered.
    auto paint = std::make_shared<SaveSystemDataArchitecture::CarMaterialData>();
    paint->SetMainColor(
        std::make_shared<SaveSystemDataArchitecture::SerializableColor>(colorPicker->currentColor));
    paint->SetMetallic(metallicSlider->value());
    paint->SetSmoothness(smoothnessSlider->value());
    Record()->SetBodyMaterialData(paint);
}
