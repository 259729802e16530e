/*
 * Joins a picked colour and a slider's alpha into one paint, previews it and saves it after a
 * successful purchase. Opening the menu loads the saved paint into the controls and claims the buy
 * button. Each later change runs through UpdateAlpha, which previews the paint and offers it for
 * sale. Derived menus supply the price key, the alpha range, the record and the preview.
 */
#include "UI/MainMenu/TuningMenuAlphaPaint.h"

#include "Car/CarCustomizationApplier.h"
#include "Car/CarPaintDB.h"
#include "UI/Windows/GarageScreen.h"
#include "Utilities/NumberFormat.h"

void TuningMenuAlphaPaint::Subscribe() {
    // Both Awake and OnMenuShow call this; without the flag each change would be handled twice.
    if (subscribed) return;
    engine::Ref<TuningMenuAlphaPaint> self(this);
    if (colorPicker)
        colorPicker->onChanged.Add(this, [self](engine::Color color) {
            if (self) self->OnChangedColorPicker(color);
        });
    if (alphaSlider)
        alphaSlider->onValueChanged.AddListener(this, [self](float value) {
            if (self) self->OnChangedAlphaSlider(value);
        });
    subscribed = true;
}

void TuningMenuAlphaPaint::OnChangedColorPicker(engine::Color) {
    UpdateAlpha();
}
void TuningMenuAlphaPaint::OnChangedAlphaSlider(float) {
    UpdateAlpha();
}

void TuningMenuAlphaPaint::OnMenuShow() {
    TuningMenuBase::OnMenuShow();
    Subscribe();
    engine::Color saved = SavedPaint()->MainColor()->Color();
    alphaSlider->SetValueWithoutNotify(saved.a);
    // The slider alone carries the alpha, so the picker gets the colour fully opaque.
    saved.a = 1;
    colorPicker->SetColor(saved, true);
    if (const CarPaintDB* db = CarPaintDB::Instance()) {
        const engine::Vector2 limit = AlphaLimit(*db);
        alphaSlider->SetMinValue(limit.x);
        alphaSlider->SetMaxValue(limit.y);
    }
    UpdateAlpha();
    GarageScreen& garage = Garage();
    // UpdateAlpha has just shown the buy button; hiding it must come afterwards, since opening the
    // menu is not yet a change to pay for.
    garage.SetActiveBuyButton(false);
    garage.SetBuyButtonUI(CustomizationPrice(PriceKey()), false, false);
    TakeOver(garage.buyButtonExtraActions, [this] { OnClickBuyButton(); });
}

engine::Color TuningMenuAlphaPaint::Picked() const {
    engine::Color color = colorPicker->currentColor;
    // Replaces whatever alpha the picker's own colour has.
    color.a = alphaSlider->value();
    return color;
}

void TuningMenuAlphaPaint::UpdateAlpha() {
    if (alphaSliderText) alphaSliderText->SetText(NumberFormat::EnUS().FormatFixed(alphaSlider->value(), 1));
    if (CarCustomizationApplier* applier = Applier()) Preview(*applier, Picked());
    Garage().SetActiveBuyButton(true);
}

void TuningMenuAlphaPaint::OnClickBuyButton() {
    SendPurchase(CustomizationPrice(PriceKey()), [this](bool isSuccess) { OnPurchase(isSuccess); });
}

void TuningMenuAlphaPaint::OnPurchase(bool isSuccess) {
    // A refused purchase leaves the record and the buy button as they are.
    if (!isSuccess) return;
    Garage().SetActiveBuyButton(false);
    // A new record is built instead of changing the saved one in place.
    auto paint = std::make_shared<SaveSystemDataArchitecture::CarMaterialData>();
    paint->SetMainColor(std::make_shared<SaveSystemDataArchitecture::SerializableColor>(Picked()));
    SetSavedPaint(std::move(paint));
}
