/*
 * Drives the static balance operations and the purchase popup of CurrencyTransaction against a
 * fresh player record in a small test world. The fixture builds the managers first, then the
 * canvas with the transaction, and steps the world once before a test touches a balance. Changes
 * are observed in three places: the record itself, the update event that a test subscribes to with
 * Listen, and the analytics log. Money that was added is also collected through the static
 * countMadeMoney hook.
 */
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <tuple>
#include <vector>

#include "Core/CurrencyTransaction.h"
#include "Native/PluginCenter.h"
#include "Scenes/SceneBuilders.h"
#include "SystemsAndManagers/LanguageManager.h"
#include "SystemsAndManagers/SaveSystem/PlayerData.h"
#include "SystemsAndManagers/SaveSystem/SaveSystem.h"
#include "engine/core/Engine.h"
#include "engine/services/AnalyticsLog.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Canvas.h"

namespace {
using engine::services::AnalyticsLog;
using Record = SaveSystemDataArchitecture::PlayerData;

// A save system holding a fresh player record.
class RecordHolder : public SaveSystem {
public:
    // The record is put in after the base Awake, so whatever that step leaves in playerData is
    // replaced and the tests start from a new record.
    void Awake() override {
        SaveSystem::Awake();
        playerData = std::make_shared<Record>();
    }
};

struct Wallet : ::testing::Test {
    engine::Object subscriber;  // owns the test's handlers
    engine::testing::TestWorld world;
    CurrencyTransaction* transaction = nullptr;
    std::vector<std::tuple<int, int, Currency>> updates;
    std::vector<int> madeMoney;

    // The managers exist before the transaction is built, because the tests reach the record and
    // the popup's texts through SaveSystem and LanguageManager.
    Wallet() {
        auto& managers = world.scene().CreateObject("Managers");
        managers.AddComponent<RecordHolder>();
        managers.AddComponent<PluginCenter>();
        managers.AddComponent<LanguageManager>();
        {
            // The inner block limits the lifetime of wiring: the canvas and the transaction are
            // put together inside it, and it has ended before the first step.
            engine::DeferAwake wiring;
            auto& canvas = world.scene().CreateObject("Canvas");
            canvas.AddComponent<engine::ui::Canvas>();
            transaction = &AddCurrencyTransaction(canvas);
        }
        world.Step();
        engine::TaskPool::WaitIdle();  // the analytics backend has started
        // The hook is static and outlives a single test, so each fixture points it at its own
        // list.
        CurrencyTransaction::countMadeMoney = [this](int amount) { madeMoney.push_back(amount); };
        // This flag is static as well; clearing it here means that a true seen later was set after
        // the set-up.
        SaveSystem::anyUpdateForServer = false;
    }

    Record& record() { return *SaveSystem::PlayerData(); }
    // Subscribing is left to the tests and not done in the constructor, because analytics events
    // depend on there being a listener.
    void Listen() {
        CurrencyTransaction::OnCurrencyUpdate.Add(subscriber,
                                                  [this](int oldAmount, int newAmount, Currency currency) {
                                                      updates.emplace_back(oldAmount, newAmount, currency);
                                                  });
    }
    // Writes through the record's setters and bypasses CurrencyTransaction, so a starting balance
    // adds no entry to updates or madeMoney.
    void SetBalance(Currency currency, int amount) {
        if (currency == Currency::Gold)
            record().SetGold(amount);
        else
            record().SetCash(amount);
    }
    int Balance(Currency currency) { return currency == Currency::Gold ? record().Gold() : record().Cash(); }
    static std::vector<engine::Json> Sent(const std::string& name) {
        return AnalyticsLog::Events("app", name);
    }
};

struct AmountCase {
    int amount;
    const char* text;
};
class AmountText : public ::testing::TestWithParam<AmountCase> {};
// Grouping starts at two digits in either direction: 9 and -9 are plain, 10 and -10 take the
// grouped path, and 1234 becomes "1,234".
TEST_P(AmountText, IsPlainBelowTenAndGroupedFromTen) {
    EXPECT_EQ(CurrencyTransaction::CurrencyAmountToString(GetParam().amount), GetParam().text);
}
// INT_MIN is included because its positive counterpart does not fit in an int, so formatting by
// negating first would overflow.
INSTANTIATE_TEST_SUITE_P(, AmountText,
                         ::testing::Values(AmountCase{7, "7"}, AmountCase{-3, "-3"}, AmountCase{9, "9"},
                                           AmountCase{-9, "-9"}, AmountCase{0, "0"}, AmountCase{10, "10"},
                                           AmountCase{-10, "-10"}, AmountCase{1234, "1,234"},
                                           AmountCase{1500, "1,500"}, AmountCase{-25000, "-25,000"},
                                           AmountCase{12345, "12,345"}, AmountCase{INT_MAX, "2,147,483,647"},
                                           AmountCase{INT_MIN, "-2,147,483,648"}));

// Wallet is a plain fixture, so the parameter interface is mixed in here; each test of this class
// runs once for Money and once for Gold.
class WalletOfEachCurrency : public Wallet, public ::testing::WithParamInterface<Currency> {};

TEST_P(WalletOfEachCurrency, AddAndSubstractReportTheOldAndNewBalance) {
    const Currency currency = GetParam();
    const std::string name = CurrencyName(currency);
    SetBalance(currency, 1000);
    Listen();

    // The balance goes 1000 + 500 = 1500, then 1500 - 1000 = 500, and the last 700 is cut to the
    // 500 that are left. The updates below carry these real balances, not the requested amounts.
    CurrencyTransaction::Add(Cost(500, currency));
    EXPECT_EQ(Balance(currency), 1500);
    EXPECT_TRUE(SaveSystem::anyUpdateForServer) << "the record's setter marks the change";
    CurrencyTransaction::Substract(1000, currency);
    EXPECT_EQ(Balance(currency), 500);
    CurrencyTransaction::Substract(Cost(700, currency));
    EXPECT_EQ(Balance(currency), 0) << "taking never goes below 0";

    EXPECT_EQ(updates, (std::vector<std::tuple<int, int, Currency>>{
                           {1000, 1500, currency}, {1500, 500, currency}, {500, 0, currency}}));
    // The event name ends in the currency's name, and the parameter values are compared as text.
    auto added = Sent("AddCurrency_" + name);
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0]["params"]["New Balance"], "1500");
    auto taken = Sent("SubstractCurrency_" + name);
    // Two takings give two events; the second is the one that was stopped at 0.
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[1]["params"]["New Balance"], "0");
}

// Both calls start from an empty balance. Adding 0 leaves it alone, and taking 5 from 0 is stopped
// at 0, so old and new are equal and neither the listener nor analytics hears of it.
TEST_P(WalletOfEachCurrency, AChangeOfNothingReportsNothing) {
    const Currency currency = GetParam();
    Listen();
    CurrencyTransaction::Add(0, currency);
    CurrencyTransaction::Substract(5, currency);  // from 0
    EXPECT_TRUE(updates.empty());
    EXPECT_TRUE(Sent("AddCurrency_" + CurrencyName(currency)).empty());
    EXPECT_TRUE(Sent("SubstractCurrency_" + CurrencyName(currency)).empty());
}

// Listen is left out here. The balance still moves, 0 + 40 - 10 = 30, but the analytics event is
// sent only when somebody is subscribed to the update.
TEST_P(WalletOfEachCurrency, WithoutListenersNoAnalyticsEventIsSent) {
    CurrencyTransaction::Add(40, GetParam());
    CurrencyTransaction::Substract(10, GetParam());
    EXPECT_EQ(Balance(GetParam()), 30);
    EXPECT_TRUE(Sent("AddCurrency_" + CurrencyName(GetParam())).empty());
    EXPECT_TRUE(Sent("SubstractCurrency_" + CurrencyName(GetParam())).empty());
}

TEST_P(WalletOfEachCurrency, ThereIsEnoughUpToTheWholeBalance) {
    SetBalance(GetParam(), 250);
    EXPECT_TRUE(CurrencyTransaction::IsThereEnoughCurrencyForTransaction(Cost(250, GetParam())));
    EXPECT_FALSE(CurrencyTransaction::IsThereEnoughCurrencyForTransaction(251, GetParam()));
    // Computed as balance minus amount in int, 250 - INT_MIN would overflow and could look like a
    // shortage.
    EXPECT_TRUE(CurrencyTransaction::IsThereEnoughCurrencyForTransaction(INT_MIN, GetParam()))
        << "no wrap-around";
}

// Each step would leave the range of int if computed directly. The result has to stop at the
// nearest limit, since signed overflow is undefined in C++.
TEST_P(WalletOfEachCurrency, BalancesSaturateAtTheLimitsOfTheirRange) {
    const Currency currency = GetParam();
    SetBalance(currency, INT_MAX - 5);
    CurrencyTransaction::Add(100, currency);
    EXPECT_EQ(Balance(currency), INT_MAX);
    SetBalance(currency, INT_MAX - 5);
    // INT_MAX - 5 + 100 lies 95 above the limit, the same as in the Add case before it.
    CurrencyTransaction::Substract(-100, currency);  // taking a negative amount adds it
    EXPECT_EQ(Balance(currency), INT_MAX);
    SetBalance(currency, -10);
    // -10 plus INT_MIN falls below the range and stops at INT_MIN. The floor of 0 belongs to
    // Substract, so a balance can become negative through Add.
    CurrencyTransaction::Add(INT_MIN, currency);
    EXPECT_EQ(Balance(currency), INT_MIN) << "adding a negative amount has no floor";
    SetBalance(currency, 10);
    CurrencyTransaction::Substract(INT_MIN, currency);
    EXPECT_EQ(Balance(currency), INT_MAX);
}
// The generator names the test runs after the currency instead of a running number.
INSTANTIATE_TEST_SUITE_P(, WalletOfEachCurrency, ::testing::Values(Currency::Money, Currency::Gold),
                         [](const auto& info) { return CurrencyName(info.param); });

// The hook gets the amount passed to Add, even when it is 0 or negative, which is wider than the
// update event that stays silent on no change. Gold and Substract do not reach it.
TEST_F(Wallet, EveryAddOfMoneyCountsForTheDailyMissionsAndNothingElseDoes) {
    CurrencyTransaction::Add(Cost(1200, Currency::Money));
    CurrencyTransaction::Add(0, Currency::Money);
    CurrencyTransaction::Add(-200, Currency::Money);
    CurrencyTransaction::Add(Cost(100, Currency::Money), /*applyCashBoost*/ true);
    CurrencyTransaction::Add(5, Currency::Gold);
    CurrencyTransaction::Substract(50, Currency::Money);
    EXPECT_EQ(madeMoney, (std::vector<int>{1200, 0, -200, 100}));
    // 1200 + 0 - 200 + 100 - 50 = 1050. The boosted call adds and reports a plain 100 in this
    // set-up.
    EXPECT_EQ(record().Cash(), 1050);
    EXPECT_EQ(record().Gold(), 5);
}

// An unknown currency is handled differently by each operation: Add, the enough check and the icon
// setter throw, while Substract does nothing. The digit after "currency" in the message tells
// which operation refused.
TEST_F(Wallet, AValueThatIsNoCurrencyIsRefusedOrIgnored) {
    const Currency unknown = static_cast<Currency>(7);
    Listen();
    try {
        CurrencyTransaction::Add(5, unknown);
        // Reached only if nothing was thrown; FAIL records the failure and returns from the test.
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Undefined currency1 : 7 : Money,Gold");
    }
    try {
        CurrencyTransaction::IsThereEnoughCurrencyForTransaction(Cost(5, unknown));
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Undefined currency0 : 7 : Money,Gold");
    }
    CurrencyTransaction::Substract(5, unknown);
    // Neither list has an entry, so the refused Add gave up before it reported or counted
    // anything.
    EXPECT_TRUE(updates.empty());
    EXPECT_TRUE(madeMoney.empty());

    engine::ui::Text text;
    engine::ui::Image icon;
    EXPECT_THROW(transaction->SetCurrencyUI(text, icon, 1500, unknown), std::runtime_error);
    EXPECT_EQ(text.text(), "1,500") << "the amount is set before the currency is refused";
    try {
        transaction->SetCurrencyUI(icon, unknown);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Undefined currency3 : 7 : Money,Gold");
    }
}

// The overloads set the text and the icon together or one of them alone, and the last call needs
// no currency because it writes just the number.
TEST_F(Wallet, TheCurrencyInterfaceShowsTheAmountAndTheIconOfTheCurrency) {
    engine::ui::Text text;
    engine::ui::Image icon;
    transaction->SetCurrencyUI(text, icon, Cost(25, Currency::Gold));
    EXPECT_EQ(text.text(), "25");
    EXPECT_EQ(icon.sprite(), transaction->goldCurrencyIcon);
    transaction->SetCurrencyUI(icon, Currency::Money);
    EXPECT_EQ(icon.sprite(), transaction->cashCurrencyIcon);
    transaction->SetCurrencyUI(text, 9);
    EXPECT_EQ(text.text(), "9");
}

// The balance is checked when the player confirms, not when the request is made: the popup opens
// for 300 with 200 in the wallet. A failed confirmation changes the message and keeps the request
// open, without calling back.
TEST_F(Wallet, APurchaseThatCannotBePaidIsRefusedUntilThePlayerCancels) {
    record().SetGold(200);
    std::vector<bool> outcomes;
    transaction->SendPurchaseRequest(Cost(300, Currency::Gold),
                                     [&](bool taken) { outcomes.push_back(taken); });
    ASSERT_TRUE(transaction->purchaseRequestPopup->activeSelf());
    EXPECT_EQ(transaction->purchaseRequestPopupCurrencyText->text(), "300");
    EXPECT_EQ(transaction->purchaseRequestPopupCurrencyImage->sprite(), transaction->goldCurrencyIcon);
    EXPECT_EQ(transaction->purchaseRequestPopupContentText->text(),
              LanguageManager::Instance()->GetValue("purchaseRequest"));

    transaction->purchaseRequestPopupYesButton->Click();
    EXPECT_EQ(transaction->purchaseRequestPopupContentText->text(),
              LanguageManager::Instance()->GetValue("notEnoughResources"));
    // The literal sentence pins the wording too; comparing two lookups alone would also pass if
    // both returned the same wrong text.
    EXPECT_EQ(transaction->purchaseRequestPopupContentText->text(), "You don't have enough resources.");
    EXPECT_TRUE(transaction->purchaseRequestPopup->activeSelf());
    EXPECT_TRUE(outcomes.empty());
    EXPECT_EQ(record().Gold(), 200);

    // With 300 the purchase would now be affordable, so an unchanged balance after the click shows
    // that refusing takes nothing.
    record().SetGold(300);
    transaction->purchaseRequestPopupNoButton->Click();
    EXPECT_EQ(outcomes, std::vector<bool>{false});
    EXPECT_FALSE(transaction->purchaseRequestPopup->activeSelf());
    EXPECT_EQ(record().Gold(), 300);
}

TEST_F(Wallet, APurchaseThatCanBePaidTakesTheCostWhenConfirmed) {
    record().SetCash(5000);
    Listen();
    std::vector<bool> outcomes;
    transaction->SendPurchaseRequest(1500, Currency::Money, [&](bool taken) { outcomes.push_back(taken); });
    EXPECT_EQ(transaction->purchaseRequestPopupCurrencyText->text(), "1,500");
    EXPECT_EQ(transaction->purchaseRequestPopupCurrencyImage->sprite(), transaction->cashCurrencyIcon);
    transaction->purchaseRequestPopupYesButton->Click();
    EXPECT_EQ(outcomes, std::vector<bool>{true});
    EXPECT_EQ(record().Cash(), 3500);
    EXPECT_FALSE(transaction->purchaseRequestPopup->activeSelf());
    // The payment runs through the same update event as a direct Substract: one entry, 5000 to
    // 3500.
    EXPECT_EQ(updates, (std::vector<std::tuple<int, int, Currency>>{{5000, 3500, Currency::Money}}));

    // A request without a callback only takes the amount; a newer request replaces the older.
    transaction->SendPurchaseRequest(Cost(100, Currency::Money), nullptr);
    // Replaces the pending request for 100. One confirmation takes 200, so 3500 becomes 3300;
    // paying both would leave 3200.
    transaction->SendPurchaseRequest(Cost(200, Currency::Money), nullptr);
    transaction->purchaseRequestPopupYesButton->Click();
    EXPECT_EQ(record().Cash(), 3300);
    // The first request's callback is not called again by the later confirmation.
    EXPECT_EQ(outcomes.size(), 1u);
}

TEST_F(Wallet, ThePopupStartsHidden) {
    EXPECT_FALSE(transaction->purchaseRequestPopup->activeSelf());
}
}  // namespace
