/*
 * Switches one upgrade row between its bought, purchasable and later looks, and fills in its
 * header and price. Derived rows supply the cost, header text and highlight; a missing cost hides
 * the price and blocks buying. References that are not set are skipped, so a row may lack some
 * parts.
 */
#include "Car/StageRowUI.h"

#include "Core/CurrencyTransaction.h"

namespace {
void Show(const engine::Ref<engine::GameObject>& object, bool show) {
    if (object) object->SetActive(show);
}
template <typename T>
void Show(const engine::Ref<T>& component, bool show) {
    if (component) component->gameObject().SetActive(show);
}
}  // namespace

engine::ui::Button* StageRowUI::button() {
    if (!button_) button_ = GetComponent<engine::ui::Button>();
    return button_.get();
}

void StageRowUI::UpdateInformations() {
    if (header) header->SetText(HeaderText());
    const std::optional<Cost> cost = StageCost();
    // The else branch tests the cost alone: a row with a cost but no text or image to fill is left
    // as it is.
    if (cost && priceText && currencyImg)
        CurrencyTransaction::Instance()->SetCurrencyUI(*priceText, *currencyImg, *cost);
    else if (!cost)
        DisablePrice();
}

void StageRowUI::ShowPurchased() {
    Show(objectSelected, false);
    Show(objectBought, true);
    Show(upgradeButton, false);
    Show(purchasedText, true);
    if (auto* own = button()) own->SetInteractable(false);
    DisablePrice();
}

void StageRowUI::ShowPurchasable() {
    // Without a cost the upgrade button still shows but cannot be pressed, and the highlight is
    // not turned on.
    const bool sold = StageCost().has_value();
    if (sold) Highlight();
    Show(objectBought, false);
    Show(upgradeButton, true);
    if (upgradeButton) upgradeButton->SetInteractable(sold);
    Show(purchasedText, false);
    if (auto* own = button()) own->SetInteractable(sold);
}

// Does not touch the price, so a later stage keeps the price visibility it had.
void StageRowUI::ShowPurchasableInFuture() {
    Show(objectSelected, false);
    Show(objectBought, false);
    Show(upgradeButton, true);
    if (upgradeButton) upgradeButton->SetInteractable(false);
    Show(purchasedText, false);
    if (auto* own = button()) own->SetInteractable(false);
}

void StageRowUI::EnablePrice() {
    SetPriceShown(true);
}

void StageRowUI::DisablePrice() {
    SetPriceShown(false);
}

void StageRowUI::SetPriceShown(bool shown) {
    Show(priceText, shown);
    Show(currencyImg, shown);
}
