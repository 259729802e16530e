/*
 * Starts the whole game as a guest and checks which popup the main menu opens at each start, and
 * what the popups write to the player's record and to the preferences. The tests go through Start,
 * then reload the menu with NextStart; what must outlast a reload sits in the preferences or the
 * record, while the popup is fetched again from its Instance. EasterPrize uses the same fixture
 * but calls DrawPrize directly, so the odds and payments are checked without the egg animation.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "Core/CurrencyTransaction.h"
#include "Core/Initializer.h"
#include "SystemsAndManagers/RemoteConfigManager.h"
#include "UI/Windows/EasterPopup.h"
#include "UI/Windows/RamadanPopup.h"
#include "UI/Windows/RateUsPopup.h"
#include "UI/Windows/Tremjo2Popup.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/platform/Prefs.h"
#include "game/UI/Windows/PlayedGame.h"

namespace {

using played_game::PlayedGame;

constexpr const char* kEaster = "Canvas/Popups/EasterPopup/Content/Panel/";

// A guest at the main menu of a device whose cached game data has the seasons switched as given.
struct MenuPopups : ::testing::Test {
    PlayedGame game;

    // The order matters: the cached game data has to exist before the boot, and the tutorial flag
    // is set between the guest login and one further start, so the menu under test comes up with
    // the flag in place. A failed ASSERT here ends Start only, and the calling test goes on.
    void Start(bool easter, bool ramadan, bool tutorialDone = true) {
        game.CacheGameData(easter, ramadan);
        ASSERT_TRUE(game.BootAsGuest());
        game.Record()->TutorialData()->SetTutorialCompleted(tutorialDone);
        game.NextStart();
    }
    static auto& Other() { return *PlayedGame::Record()->OtherData(); }
    static bool Marked(const char* key) { return engine::Prefs::GetInt(key) == 1; }
};

TEST_F(MenuPopups, TheEggsStopOnlyAfterTheShortestShuffleAndTheMiddleEggPaysItsPrizeWhenDrawn) {
    Start(true, false);
    EasterPopup& popup = *EasterPopup::Instance();
    ASSERT_TRUE(popup.isOpen);
    // Until the prize is drawn it opens again at every start.
    game.NextStart();
    EasterPopup& again = *EasterPopup::Instance();
    ASSERT_TRUE(again.isOpen);
    // One chance at 100 and the others at 0 fix the kind of prize. They are set on the popup of
    // the latest start, before its draw.
    again.giveCarChances = 0;
    again.giveCashChances = 0;
    again.giveGoldChances = 100;
    const int gold = PlayedGame::Record()->Gold();

    // The timings below count from the moment the shuffle begins.
    ASSERT_TRUE(game.RunUntil([&] { return again.eggAnimationStartTime > 0; }, 3));
    game.Run(0.8f);
    ASSERT_TRUE(game.Click(std::string(kEaster) + "EastersPanel/SelectEggButton"));
    // The button took the click, but about 0.8 s into the shuffle is too early to stop it.
    EXPECT_FALSE(again.eggSelected);
    // Click itself runs 0.5 s of frames after the press, so the second click lands about 0.8 + 0.5
    // + 0.5 = 1.8 s into the shuffle.
    game.Run(0.5f);
    ASSERT_TRUE(game.Click(std::string(kEaster) + "EastersPanel/SelectEggButton"));
    EXPECT_TRUE(again.eggSelected);
    ASSERT_TRUE(game.RunUntil([&] { return again.eggAnimationCompleted; }, 2));
    // Stopping the eggs is not yet the draw: a player who quits here still has the prize to come.
    EXPECT_FALSE(Marked(EasterPopup::PreferencesKey));

    // The egg now in the middle is the one that grows and is shaken.
    const EasterPopup::Egg chosen = again.eggsOrders[1];
    EXPECT_NEAR(chosen.rectTransform->anchoredPosition().x, 0, 0.01);
    game.Run(0.8f);
    EXPECT_NEAR(chosen.rectTransform->transform().localScale().x, 1.5f, 0.01);
    for (const auto& egg : again.eggs)
        if (egg.rectTransform != chosen.rectTransform)
            EXPECT_NEAR(egg.rectTransform->transform().localScale().x, 1.0f, 0.01);

    // The prize is paid as it is drawn; the claim button only closes.
    ASSERT_TRUE(game.RunUntil([&] { return again.rewardsPanel->activeSelf(); }, 3));
    EXPECT_FALSE(again.eastersPanel->activeSelf());
    EXPECT_TRUE(Marked(EasterPopup::PreferencesKey));
    const int won = PlayedGame::Record()->Gold() - gold;
    EXPECT_GE(won, 100);
    EXPECT_LE(won, 190);
    EXPECT_EQ(won % 10, 0);
    EXPECT_EQ(again.rewardValueText->text(), CurrencyTransaction::CurrencyAmountToString(won));
    ASSERT_TRUE(game.Click(std::string(kEaster) + "RewardsPanel/ClaimButton"));
    EXPECT_FALSE(again.isOpen);
    EXPECT_EQ(PlayedGame::Record()->Gold(), gold + won);

    // The mark in the preferences now keeps the popup shut, although the season is still switched
    // on.
    game.NextStart();
    EXPECT_FALSE(EasterPopup::Instance()->isOpen);
}

// One row of the prize table: the odds and the player's state going in, the expected prize coming
// out. A Money row of 10000, 40000 and 10000 accepts 10000, 20000, 30000 or 40000.
struct PrizeCase {
    // Each row gives 100 to one chance and 0 to the other two, so the kind of prize does not
    // depend on luck.
    float car, cash, gold;
    bool ownsEveryCar;
    bool constructorCashRange;
    // What is won: a car, or an amount of Money or Gold from `lowest` to `highest` in steps.
    bool carWon;
    // Not checked in a row that wins a car, as the test returns before it reaches the amounts.
    Currency currency;
    int lowest, highest, step;
    bool warned;
};
// MenuPopups brings the fixture, and the parameter interface adds GetParam to it.
struct EasterPrize : MenuPopups, ::testing::WithParamInterface<PrizeCase> {};

// Both seasons are off, so the popup does not open by itself and the only draw is the one made
// here.
TEST_P(EasterPrize, IsDrawnFromWhatThePlayerCanStillWinAndPaidAtOnce) {
    const PrizeCase c = GetParam();
    Start(false, false);
    EasterPopup& popup = *EasterPopup::Instance();
    popup.giveCarChances = c.car;
    popup.giveCashChances = c.cash;
    popup.giveGoldChances = c.gold;
    // A popup built outside the scene still has the constructor's range, which replaces the one
    // the scene set.
    if (c.constructorCashRange) popup.cashLimit = EasterPopup().cashLimit;
    auto record = PlayedGame::Record();
    ASSERT_EQ(popup.giveableCars.size(), 3u);
    if (c.ownsEveryCar)
        for (const auto& car : popup.giveableCars)
            SaveSystemExtensions::UnlockCar(record->Cars(), car->carName);
    // Counted after the unlocking above, so the differences below show only what the draw added.
    const size_t cars = record->Cars()->size();
    const int money = record->Cash(), gold = record->Gold();
    engine::LogCapture log;

    popup.DrawPrize();

    // Expected in each row, even the one whose prize is 0.
    EXPECT_TRUE(Marked(EasterPopup::PreferencesKey));
    EXPECT_EQ(log.Contains(engine::LogLevel::Warning, "cannot give a prize above 0"), c.warned);
    if (c.carWon) {
        ASSERT_TRUE(popup.carToGive);
        EXPECT_EQ(record->Cars()->size(), cars + 1);
        EXPECT_TRUE(SaveSystemExtensions::CheckCarIsUnlocked(record->Cars(), *popup.carToGive));
        EXPECT_EQ(popup.rewardValueText->text(), "1");
        EXPECT_FALSE(popup.currencyToGive);
        return;
    }
    ASSERT_TRUE(popup.currencyToGive);
    EXPECT_FALSE(popup.carToGive);
    EXPECT_EQ(popup.currencyToGive->currency, c.currency);
    const int won = popup.currencyToGive->price;
    EXPECT_GE(won, c.lowest);
    EXPECT_LE(won, c.highest);
    EXPECT_EQ(won % c.step, 0);
    // Both balances are checked, so a prize paid into the wrong one, or into both, fails.
    EXPECT_EQ(record->Cash() - money, c.currency == Currency::Money ? won : 0);
    EXPECT_EQ(record->Gold() - gold, c.currency == Currency::Gold ? won : 0);
    EXPECT_EQ(record->Cars()->size(), cars);
}

INSTANTIATE_TEST_SUITE_P(, EasterPrize,
                         ::testing::Values(
                             // A car the player does not own yet.
                             PrizeCase{100, 0, 0, false, false, true, Currency::Gold, 0, 0, 1, false},
                             // Every listed car owned: Gold instead.
                             PrizeCase{100, 0, 0, true, false, false, Currency::Gold, 100, 190, 10, false},
                             // The scene's cash range gives whole tens of thousands.
                             PrizeCase{0, 100, 0, false, false, false, Currency::Money, 10000, 40000, 10000,
                                       false},
                             // The constructor's range can only give 0, and says so.
                             PrizeCase{0, 100, 0, false, true, false, Currency::Money, 0, 0, 10000, true},
                             PrizeCase{0, 0, 100, false, false, false, Currency::Gold, 100, 190, 10, false}));

TEST_F(MenuPopups, RamadanWaitsForTheEasterPrizeThenOpensOnce) {
    Start(true, true);
    EXPECT_TRUE(EasterPopup::Instance()->isOpen);
    EXPECT_FALSE(RamadanPopup::Instance()->isOpen);
    // Being held back does not count as shown, otherwise the popup could not open at a later
    // start.
    EXPECT_FALSE(RamadanPopup::ShowedBefore());
    // Nor does the rate-us popup, at the start that would offer it.
    Other().SetMainMenuViewCount(11);
    // A start that finds the count at 11 is one that offers the rate-us popup when nothing holds
    // it back.
    game.NextStart();
    EXPECT_FALSE(RateUsPopup::Instance()->isOpen);
    EXPECT_FALSE(RamadanPopup::Instance()->isOpen);

    // Draws without playing the eggs; it sets the mark that the next start looks for.
    EasterPopup::Instance()->DrawPrize();
    game.NextStart();
    EXPECT_FALSE(EasterPopup::Instance()->isOpen);
    EXPECT_TRUE(RamadanPopup::Instance()->isOpen);
    // Opening sets the mark, before the close button is pressed.
    EXPECT_TRUE(Marked(RamadanPopup::PreferencesKey));
    ASSERT_TRUE(game.Click("Canvas/Popups/RamadanPopup/Content/Panel/CloseButton"));
    EXPECT_FALSE(RamadanPopup::Instance()->isOpen);
    game.NextStart();
    EXPECT_FALSE(RamadanPopup::Instance()->isOpen);
}

TEST_F(MenuPopups, TheSeasonalPopupsWaitForTheTutorialAndForTheGameData) {
    Start(true, false, false);
    EXPECT_FALSE(EasterPopup::Instance()->isOpen);
    EXPECT_FALSE(Tremjo2Popup::Instance()->isOpen);

    // The game data still loading: the popup decides once it has loaded.
    PlayedGame::Record()->TutorialData()->SetTutorialCompleted(true);
    // Cleared before the reload, so the menu comes up with no game data to decide by.
    RemoteConfigManager::Instance()->isLoaded = false;
    game.NextStart();
    EXPECT_FALSE(EasterPopup::Instance()->isOpen);
    RemoteConfigManager::Instance()->GetConfigs();
    ASSERT_TRUE(game.RunUntil([] { return RemoteConfigManager::Instance()->isLoaded; }, 5));
    // About two more frames of a tenth of a second, for the popup to act on the loaded data.
    game.Run(0.2f);
    EXPECT_TRUE(EasterPopup::Instance()->isOpen);
}

TEST_F(MenuPopups, TheSequelIsAdvertisedOnceAndLeadsToItsStorePage) {
    Start(false, false);
    EXPECT_TRUE(Tremjo2Popup::Instance()->isOpen);
    // Already true while the popup is open, so it will not return however it is closed.
    EXPECT_TRUE(Tremjo2Popup::ShowedBefore());
    ASSERT_TRUE(game.Click("Canvas/Popups/Tremjo2Popup/Content/Panel/OpenButton"));
    EXPECT_FALSE(Tremjo2Popup::Instance()->isOpen);
    ASSERT_FALSE(engine::Application::openedUrls().empty());
    EXPECT_EQ(engine::Application::openedUrls().back(), engine::Settings::GetString("sequelStorePage"));
    game.NextStart();
    EXPECT_FALSE(Tremjo2Popup::Instance()->isOpen);
}

// The count a start finds, before adding itself, decides the offer: 10 gives none, while 11, 22
// and 44 do, as long as CanShowRateDialog holds.
TEST_F(MenuPopups, RateUsIsOfferedAtTheStartAfterEveryEleventhUntilThePlayerRatesOrRefuses) {
    Start(false, false);
    // Every start counts: the one after the login and this one.
    EXPECT_EQ(Other().MainMenuViewCount(), 2);
    EXPECT_FALSE(RateUsPopup::Instance()->isOpen);
    const std::string later = "Canvas/Popups/RateUsPopup/Content/Panel/LaterButton";

    Other().SetMainMenuViewCount(10);
    game.NextStart();
    EXPECT_FALSE(RateUsPopup::Instance()->isOpen);
    EXPECT_EQ(Other().MainMenuViewCount(), 11);
    game.NextStart();
    ASSERT_TRUE(RateUsPopup::Instance()->isOpen);
    EXPECT_EQ(Other().MainMenuViewCount(), 12);
    ASSERT_TRUE(game.Click(later));
    EXPECT_FALSE(RateUsPopup::Instance()->isOpen);
    // "Later" leaves the flag on, which lets the start at 22 ask again.
    EXPECT_TRUE(Other().CanShowRateDialog());

    Other().SetMainMenuViewCount(22);
    game.NextStart();
    ASSERT_TRUE(RateUsPopup::Instance()->isOpen);
    ASSERT_TRUE(game.Click("Canvas/Popups/RateUsPopup/Content/Panel/RateButton"));
    EXPECT_FALSE(Other().CanShowRateDialog());
    ASSERT_FALSE(engine::Application::openedUrls().empty());
    EXPECT_EQ(engine::Application::openedUrls().back(), Initializer::GetMarketUrl(true));

    // 33 would be due as well, but rating cleared the flag; the start is still counted, giving 34.
    Other().SetMainMenuViewCount(33);
    game.NextStart();
    EXPECT_FALSE(RateUsPopup::Instance()->isOpen);
    EXPECT_EQ(Other().MainMenuViewCount(), 34);

    // "Never" is as final as rating.
    Other().SetCanShowRateDialog(true);
    // With the flag set back by hand, the next due count brings the popup up so its third button
    // can be pressed.
    Other().SetMainMenuViewCount(44);
    game.NextStart();
    ASSERT_TRUE(RateUsPopup::Instance()->isOpen);
    ASSERT_TRUE(game.Click("Canvas/Popups/RateUsPopup/Content/Panel/NeverButton"));
    EXPECT_FALSE(Other().CanShowRateDialog());
}

}  // namespace
