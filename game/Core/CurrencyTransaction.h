#pragma once
// Every change of Money and Gold in play: adding and taking amounts (a balance taken from never
// falls below 0, and no balance passes the 32-bit range), the currency-update event with its
// analytics event, earned Money counted for the daily missions, amount texts, and the shared
// confirm-spending popup.
#include <functional>
#include <string>

#include "Core/Cost.h"
#include "Core/Currency.h"
#include "Utilities/SingletonComponent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/RuntimeLocal.h"
#include "engine/core/StaticEvent.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

class CurrencyTransaction : public SingletonComponent<CurrencyTransaction> {
public:
    // Handlers take (oldAmount, newAmount, currency).
    using CurrencyUpdateDelegate = engine::StaticEvent<int, int, Currency>;
    static inline CurrencyUpdateDelegate OnCurrencyUpdate;

    // Money earned, told to the daily missions ("MakeMoney") with the amount of every Add of Money;
    // the daily-missions manager sets it. Empty: nobody counts.
    static inline engine::RuntimeLocal<std::function<void(int amount)>> countMadeMoney;

    // The Money brought by a cash boost is the amount times this.
    static constexpr int cashBoostFactor = 1;

    // Authored on the scene object.
    engine::ui::SpriteHandle cashCurrencyIcon;
    engine::ui::SpriteHandle goldCurrencyIcon;
    engine::Ref<engine::GameObject> purchaseRequestPopup;
    engine::Ref<engine::ui::Image> purchaseRequestPopupCurrencyImage;
    engine::Ref<engine::ui::Text> purchaseRequestPopupCurrencyText;
    engine::Ref<engine::ui::Text> purchaseRequestPopupContentText;
    engine::Ref<engine::ui::Button> purchaseRequestPopupYesButton;
    engine::Ref<engine::ui::Button> purchaseRequestPopupNoButton;

    // The pending request: told true when the cost was taken, false when the player cancelled.
    std::function<void(bool)> purchaseRequestCallback;
    Cost purchaseRequestLastTransaction;

    // Whether the balance of the currency minus the amount is 0 or more. Throws for a value that is
    // no currency ("Undefined currency0 : ...").
    static bool IsThereEnoughCurrencyForTransaction(const Cost& cost);
    static bool IsThereEnoughCurrencyForTransaction(int amount, Currency currency);
    // Adds the amount (a negative amount lowers the balance, Gold even below 0); Money also counts
    // for the daily missions. With applyCashBoost, Money is multiplied by cashBoostFactor. Throws
    // for a value that is no currency ("Undefined currency1 : ...").
    static void Add(const Cost& cost, bool applyCashBoost = false);
    static void Add(int amount, Currency currency, bool applyCashBoost = false);
    // Takes the amount, flooring the balance at 0. A value that is no currency changes nothing.
    static void Substract(const Cost& cost);
    static void Substract(int amount, Currency currency);
    // "7", "-3" from -9 to 9; otherwise "{0:0,0}": "10", "1,500", "-25,000".
    static std::string CurrencyAmountToString(int amount);

    // Opens the confirm-spending popup for the cost; a new request replaces a pending one.
    void SendPurchaseRequest(const Cost& cost, std::function<void(bool)> callback);
    void SendPurchaseRequest(int amount, Currency currency, std::function<void(bool)> callback);

    // The amount text and the icon of a cost.
    void SetCurrencyUI(engine::ui::Text& amountText, engine::ui::Image& icon, const Cost& cost);
    // Sets the text, then the icon; throws "Undefined currency2 : ..." for a value that is no currency.
    void SetCurrencyUI(engine::ui::Text& amountText, engine::ui::Image& icon, int amount, Currency currency);
    void SetCurrencyUI(engine::ui::Text& amountText, int amount);
    void SetCurrencyUI(engine::ui::Image& icon, const Cost& cost);
    // Throws "Undefined currency3 : ..." for a value that is no currency.
    void SetCurrencyUI(engine::ui::Image& icon, Currency currency);

    void OnClickPurchaseRequestPopupYesButton();
    void OnClickPurchaseRequestPopupNoButton();

    // Registers, hides the popup and wires its buttons.
    void Awake() override;

private:
    // Raises the currency-update event and sends the addition's or subtraction's analytics event.
    static void Report(int oldAmount, int newAmount, Currency currency, bool adding);
};
