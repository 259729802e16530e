/*
 * Changes the Money and Gold of the player record and runs the popup that asks before spending.
 * Add and Substract read the old balance, work out the new one in 64 bits, store it and hand both
 * to Report, which tells the handlers and then analytics. A purchase request keeps its cost and
 * callback until a button answers it: Yes checks the balance, takes the cost and calls back with
 * true, while No calls back with false. Balance changes are static and need a player record; the
 * popup also needs the references of the scene object.
 */
#include "Core/CurrencyTransaction.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "Native/AnalyticsEvents.h"
#include "Native/PluginCenter.h"
#include "Sound/ClipType.h"
#include "Sound/SFXManager.h"
#include "SystemsAndManagers/LanguageManager.h"
#include "SystemsAndManagers/SaveSystem/PlayerData.h"
#include "SystemsAndManagers/SaveSystem/SaveSystem.h"
#include "Utilities/NumberFormat.h"

namespace {
// Throws when there is no record, so callers use the reference without a null check. Each
// operation fetches it anew and none keeps it.
SaveSystemDataArchitecture::PlayerData& Record() {
    auto record = SaveSystem::PlayerData();
    if (!record) throw std::runtime_error("CurrencyTransaction: there is no player record");
    return *record;
}

// Narrows a 64-bit result by clamping: 2,147,483,647 plus 1 stays 2,147,483,647 instead of turning
// negative.
int Saturated(long long value) {
    return static_cast<int>(
        std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The number tells which function threw: 0 the balance check, 1 Add, 2 the text-and-icon
// SetCurrencyUI, 3 the icon-only one. A value of 7 passed to Add gives "Undefined currency1 : 7 :
// Money,Gold".
std::runtime_error UndefinedCurrency(int number, Currency currency) {
    return std::runtime_error("Undefined currency" + std::to_string(number) + " : " + CurrencyName(currency) +
                              " : " + CurrencyNames());
}

void PlaySound(ClipType clip) {
    // Sound is optional: without an SFXManager the popup works silently, whereas Localized throws
    // without its manager.
    if (SFXManager* sfx = SFXManager::Instance()) sfx->Play(clip);
}

std::string Localized(const std::string& key) {
    LanguageManager* language = LanguageManager::Instance();
    if (!language) throw std::runtime_error("CurrencyTransaction: LanguageManager does not exist");
    return language->GetValue(key);
}
}  // namespace

bool CurrencyTransaction::IsThereEnoughCurrencyForTransaction(const Cost& cost) {
    return IsThereEnoughCurrencyForTransaction(cost.price, cost.currency);
}

bool CurrencyTransaction::IsThereEnoughCurrencyForTransaction(int amount, Currency currency) {
    long long balance = 0;
    switch (currency) {
        case Currency::Gold:
            balance = Record().Gold();
            break;
        case Currency::Money:
            balance = Record().Cash();
            break;
        default:
            throw UndefinedCurrency(0, currency);
    }
    // The long long balance makes this a 64-bit subtraction, so a hugely negative amount cannot
    // overflow it. An exact match is enough: 500 minus 500 is 0 and passes.
    return balance - amount >= 0;
}

void CurrencyTransaction::Add(const Cost& cost, bool applyCashBoost) {
    Add(cost.price, cost.currency, applyCashBoost);
}

void CurrencyTransaction::Add(int amount, Currency currency, bool applyCashBoost) {
    auto& record = Record();
    int oldAmount = 0;
    int newAmount = 0;
    switch (currency) {
        case Currency::Gold:
            oldAmount = record.Gold();
            newAmount = Saturated(static_cast<long long>(oldAmount) + amount);
            record.SetGold(newAmount);
            break;
        case Currency::Money: {
            // The cast comes before the multiplication so that the product is formed in 64 bits.
            // With the factor at 1, a boosted 250 still adds 250.
            long long added = applyCashBoost ? static_cast<long long>(amount) * cashBoostFactor : amount;
            oldAmount = record.Cash();
            newAmount = Saturated(oldAmount + added);
            record.SetCash(newAmount);
            // Counts the amount added, not the change in the balance: adding 100 to a balance
            // already at the int maximum leaves it as it is but still counts 100.
            if (countMadeMoney) countMadeMoney(Saturated(added));
            break;
        }
        default:
            throw UndefinedCurrency(1, currency);
    }
    Report(oldAmount, newAmount, currency, true);
}

void CurrencyTransaction::Substract(const Cost& cost) {
    Substract(cost.price, cost.currency);
}

void CurrencyTransaction::Substract(int amount, Currency currency) {
    // Must come first, because the choices below treat whatever is not Gold as Money.
    if (!IsDefinedCurrency(currency)) return;
    auto& record = Record();
    const int oldAmount = currency == Currency::Gold ? record.Gold() : record.Cash();
    // Taking 50 from 30 gives -20, which becomes 0, and Report then gets 30 and 0. Saturated
    // guards the upper end, which a negative amount could pass.
    const int newAmount = Saturated(std::max(0LL, static_cast<long long>(oldAmount) - amount));
    if (currency == Currency::Gold)
        record.SetGold(newAmount);
    else
        record.SetCash(newAmount);
    Report(oldAmount, newAmount, currency, false);
}

void CurrencyTransaction::Report(int oldAmount, int newAmount, Currency currency, bool adding) {
    // An unchanged balance, such as 0 after another subtraction, is not reported. The event and
    // the analytics share this check, so without a handler neither goes out.
    if (oldAmount == newAmount || OnCurrencyUpdate.empty()) return;
    OnCurrencyUpdate.Invoke(oldAmount, newAmount, currency);
    PluginCenter* analytics = PluginCenter::Instance();
    // By now the balance is stored and the handlers have run; this exception undoes neither.
    if (!analytics) throw std::runtime_error("CurrencyTransaction: PluginCenter does not exist");
    const std::string name = CurrencyName(currency);
    analytics->SendEvent(
        adding ? AnalyticsEvents::AddCurrency(name) : AnalyticsEvents::SubstractCurrency(name),
        {AnalyticsEvents::NewBalance, std::to_string(newAmount)});
}

std::string CurrencyTransaction::CurrencyAmountToString(int amount) {
    // The grouped pattern has at least two digits and would turn 7 into "07", so single digits are
    // written plainly.
    if (amount >= -9 && amount <= 9) return std::to_string(amount);
    return NumberFormat::EnUS().FormatGrouped(amount);
}

void CurrencyTransaction::SendPurchaseRequest(const Cost& cost, std::function<void(bool)> callback) {
    SendPurchaseRequest(cost.price, cost.currency, std::move(callback));
}

void CurrencyTransaction::SendPurchaseRequest(int amount, Currency currency,
                                              std::function<void(bool)> callback) {
    PlaySound(ClipType::PopupOpen);
    // Runs before the popup is shown and the request is stored, so a value that is no currency
    // throws here and leaves a pending request as it was.
    SetCurrencyUI(*purchaseRequestPopupCurrencyText, *purchaseRequestPopupCurrencyImage, amount, currency);
    purchaseRequestPopupContentText->SetText(Localized("purchaseRequest"));
    purchaseRequestPopup->SetActive(true);
    // The buttons answer later, so cost and callback are kept together as one request. The
    // callback of a replaced request is not called.
    purchaseRequestLastTransaction = Cost(amount, currency);
    purchaseRequestCallback = std::move(callback);
}

void CurrencyTransaction::OnClickPurchaseRequestPopupYesButton() {
    PlaySound(ClipType::Forward);
    // The balance is checked at the click, since it may have changed while the popup was open.
    // Substract alone would not refuse: with 300 left, a cost of 500 would just take the 300.
    if (IsThereEnoughCurrencyForTransaction(purchaseRequestLastTransaction)) {
        Substract(purchaseRequestLastTransaction);
        // Called after the cost is taken, so the callback already sees the lowered balance.
        if (purchaseRequestCallback) purchaseRequestCallback(true);
        purchaseRequestPopup->SetActive(false);
    } else {
        // The popup stays open and the callback is not called yet. The player can press Yes again,
        // which repeats the check, or No, which reports false.
        purchaseRequestPopupContentText->SetText(Localized("notEnoughResources"));
    }
}

void CurrencyTransaction::OnClickPurchaseRequestPopupNoButton() {
    PlaySound(ClipType::Back);
    if (purchaseRequestCallback) purchaseRequestCallback(false);
    purchaseRequestPopup->SetActive(false);
}

void CurrencyTransaction::SetCurrencyUI(engine::ui::Text& amountText, engine::ui::Image& icon,
                                        const Cost& cost) {
    SetCurrencyUI(amountText, icon, cost.price, cost.currency);
}

void CurrencyTransaction::SetCurrencyUI(engine::ui::Text& amountText, engine::ui::Image& icon, int amount,
                                        Currency currency) {
    amountText.SetText(CurrencyAmountToString(amount));
    switch (currency) {
        case Currency::Gold:
            icon.SetSprite(goldCurrencyIcon);
            break;
        case Currency::Money:
            icon.SetSprite(cashCurrencyIcon);
            break;
        default:
            throw UndefinedCurrency(2, currency);
    }
}

void CurrencyTransaction::SetCurrencyUI(engine::ui::Text& amountText, int amount) {
    amountText.SetText(CurrencyAmountToString(amount));
}

// Uses only the currency of the cost; the price is not shown.
void CurrencyTransaction::SetCurrencyUI(engine::ui::Image& icon, const Cost& cost) {
    SetCurrencyUI(icon, cost.currency);
}

void CurrencyTransaction::SetCurrencyUI(engine::ui::Image& icon, Currency currency) {
    switch (currency) {
        case Currency::Gold:
            icon.SetSprite(goldCurrencyIcon);
            break;
        case Currency::Money:
            icon.SetSprite(cashCurrencyIcon);
            break;
        default:
            throw UndefinedCurrency(3, currency);
    }
}

void CurrencyTransaction::Awake() {
    SetInstance();
    // The references are checked here, so the object can wake without a popup. SendPurchaseRequest
    // dereferences the popup, its two texts and its image unchecked and needs them all set.
    if (purchaseRequestPopup) purchaseRequestPopup->SetActive(false);
    if (purchaseRequestPopupYesButton)
        purchaseRequestPopupYesButton->onClick.AddListener(
            this, [this] { OnClickPurchaseRequestPopupYesButton(); });
    if (purchaseRequestPopupNoButton)
        purchaseRequestPopupNoButton->onClick.AddListener(this,
                                                          [this] { OnClickPurchaseRequestPopupNoButton(); });
}
