#pragma once
#include <optional>
#include <string>

#include "Core/Cost.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// One row of an upgrade menu, selling one stage: bought, purchasable next, or later. The engine,
// gearbox, brake and turbo/exhaust rows differ in their table row, header and gain.
class StageRowUI : public engine::Component {
public:
    // The stage this row sells.
    int stage = 1;
    engine::Ref<engine::ui::Text> header, priceText;
    engine::Ref<engine::ui::Image> currencyImg;
    engine::Ref<engine::ui::Button> upgradeButton;
    engine::Ref<engine::GameObject> objectSelected, objectBought;
    engine::Ref<engine::ui::Text> purchasedText;

    // The row's own button, looked up once.
    engine::ui::Button* button();
    // The price of the row's stage; none when the upgrade table has no row for it.
    virtual std::optional<Cost> StageCost() const = 0;

    // The header and the price.
    void UpdateInformations();
    void ShowPurchased();
    // Highlighted with its gain; a stage without a table row cannot be bought.
    void ShowPurchasable();
    void ShowPurchasableInFuture();
    void EnablePrice();
    void DisablePrice();
    // The row's upgrade button: the menu buys the stage.
    virtual void OnClickUpgrade() = 0;

protected:
    virtual std::string HeaderText() const = 0;
    // Turns the highlight on and hands the stage's gain to the menu.
    virtual void Highlight() = 0;
    void SetPriceShown(bool shown);

private:
    engine::Ref<engine::ui::Button> button_;
};
