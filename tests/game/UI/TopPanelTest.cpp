/*
 * Checks how the top panel, the name popup and the free rewards show and change the saved record.
 * Most tests put values in the record or note its amounts, call Reload where the panel has to read
 * them anew, then act and compare the shown texts with the record. Refused names must leave both
 * the name and the Gold as they were.
 */
#include <gtest/gtest.h>

#include <string>

#include "Core/CurrencyTransaction.h"
#include "MainMenu/MainMenuManager.h"
#include "SystemsAndManagers/RemoteData.h"
#include "SystemsAndManagers/SaveSystem/ExpData.h"
#include "SystemsAndManagers/SaveSystem/OtherData.h"
#include "UI/MainMenu/FreeRewardButtonUI.h"
#include "UI/MainMenu/MainMenuTopPanel.h"
#include "UI/Windows/ChangeNamePopup.h"
#include "UI/Windows/FreeRewardsScreen.h"
#include "engine/services/AnalyticsLog.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "game/UI/MenuWorld.h"

namespace {
using engine::services::AnalyticsLog;
using menu_testing::MenuWorld;

constexpr const char* kPanel = "Canvas/MainMenuTopPanel/";
constexpr const char* kPopup = "Canvas/Popups/ChangeNamePopup/Content/Panel/";
constexpr const char* kRewards = "Canvas/Screens/FreeRewardsScreen/Content/";

// Reads what the panel draws, which can differ from the record, as it does while an amount is
// counting or a generated name is shown.
std::string Shown(MenuWorld& game, const char* text) {
    return game.Text(std::string(kPanel) + text);
}
}  // namespace

TEST(TopPanel, CountsMoneyToItsNewAmountAndLeavesGoldAlone) {
    MenuWorld game;
    ASSERT_TRUE(game.booted);
    auto data = MenuWorld::Data();
    data->SetCash(950);
    game.Reload();
    EXPECT_EQ(Shown(game, "CashText"), "950");
    const std::string gold = Shown(game, "GoldText");
    CurrencyTransaction::Add(250, Currency::Money);
    EXPECT_EQ(Shown(game, "CashText"), "950") << "the count starts from the old amount";
    // 0.2 seconds is inside the count and 0.5 in total is past its end. The middle value is left
    // open and only has to be neither 950 nor 950 + 250 = 1,200.
    game.world.RunFor(0.2f);
    const std::string halfway = Shown(game, "CashText");
    EXPECT_NE(halfway, "950");
    EXPECT_NE(halfway, "1,200");
    game.world.RunFor(0.3f);
    EXPECT_EQ(Shown(game, "CashText"), "1,200");
    EXPECT_EQ(Shown(game, "GoldText"), gold);
}

TEST(TopPanel, ShowsTheLevelProgressInWholePercent) {
    MenuWorld game;
    ASSERT_TRUE(game.booted);
    MenuWorld::Data()->ExpData()->SetCurrentExp(150);
    MenuWorld::Data()->ExpData()->SetNextLevelExp(400);
    game.Reload();
    EXPECT_EQ(Shown(game, "LevelText"), "10");
    // 150 of 400 is 37.5 percent: the fraction is dropped, not rounded up to 38, and the sign
    // stands before the number.
    EXPECT_EQ(Shown(game, "LevelProgressText"), "%37");
}

TEST(TopPanel, CleansTheSavedNameOrShowsAGeneratedOneWithoutSavingIt) {
    MenuWorld game;
    ASSERT_TRUE(game.booted);
    auto data = MenuWorld::Data();
    data->SetUsername(std::string("ab cd!"));
    game.Reload();
    EXPECT_EQ(Shown(game, "UsernameText"), "abcd");
    EXPECT_EQ(data->Username(), "abcd");

    // Two letters are too few for a name, so the panel shows a generated one. Its number varies,
    // so only the start is checked: rfind from position 0 can match nowhere else.
    data->SetUsername(std::string("ab"));
    game.Reload();
    const std::string first = Shown(game, "UsernameText");
    EXPECT_EQ(first.rfind("Player", 0), 0u);
    EXPECT_EQ(data->Username(), "ab");
    // Makes the panel set its name again without a Reload, and the short name in the record must
    // survive that too.
    MainMenuManager::InvokeOnChangedUsername();
    EXPECT_EQ(Shown(game, "UsernameText").rfind("Player", 0), 0u);
    EXPECT_EQ(data->Username(), "ab");
}

TEST(ChangeNamePopup, CleaningDropsBlanksBreaksAndLettersOutsideAsciiButKeepsTurkishIs) {
    struct Case {
        const char* typed;
        const char* cleaned;
        bool changed;
    };
    for (const Case& c :
         {Case{"Ana_Driver7", "Ana_Driver7", false}, Case{"ab cd!", "abcd", true},
          Case{"line\nbreak", "linebreak", true}, Case{"Fran\xC3\xA7ois", "Franois", true},
          Case{"\xC4\xB0stanbul", "Istanbul", true}, Case{"k\xC4\xB1z", "kiz", true}, Case{"", "", false}}) {
        std::string cleaned;
        EXPECT_EQ(ChangeNamePopup::IsNonValidUsername(c.typed, cleaned), c.changed) << c.typed;
        EXPECT_EQ(cleaned, c.cleaned) << c.typed;
    }
    // The number varies from call to call, so many are drawn. substr(6) skips the six letters of
    // Player, and stoi would throw if no digit followed.
    for (int i = 0; i < 200; ++i) {
        const int number = std::stoi(ChangeNamePopup::GenerateUsername().substr(6));
        ASSERT_GE(number, 1001);
        ASSERT_LE(number, 99999);
    }
}

TEST(ChangeNamePopup, RefusesBadNamesWithTheirNoticesAndChangesAGoodOneForItsPrice) {
    MenuWorld game;
    ASSERT_TRUE(game.booted);
    auto data = MenuWorld::Data();
    data->SetUsername(std::string("Driver_1"));
    game.Reload();
    ASSERT_TRUE(game.ClickAndWait(std::string(kPanel) + "ChangeNameButton", 0.5f));
    ASSERT_TRUE(ChangeNamePopup::Instance()->isOpen);
    auto& field = game.world.Find<engine::ui::InputField>(std::string(kPopup) + "NameInputField");
    EXPECT_EQ(field.text(), "Driver_1");
    const Cost price = RemoteData::Instance().ChangeNamePrice();
    EXPECT_EQ(game.Text(std::string(kPopup) + "SendButton/PriceText"), "-" + std::to_string(price.price));

    // Typing keeps the field clean.
    field.SetText("");
    field.Type("Ne w!");
    EXPECT_EQ(field.text(), "New");

    const int gold = data->Gold();
    struct Case {
        const char* name;
        const char* key;
    };
    // Blanks alone count as empty and not as illegal, 3 letters are one under the minimum of 4,
    // and 17 are one over the maximum of 16.
    for (const Case& c :
         {Case{"   ", "nameCanNotBeEmpty"}, Case{" Lead", "nameContainsIllegalCaracter"},
          Case{"Bad name", "nameContainsIllegalCaracter"}, Case{"abc", "nameCanNotBeLessThan"},
          Case{"abcdefghijklmnopq", "nameCanNotBeMoreThan"}, Case{"Driver_1", "nameCannotBeSame"}}) {
        SCOPED_TRACE(c.name);
        // Put in as a paste that skipped the field's cleaning: the send checks again.
        field.SetTextWithoutNotify(c.name);
        // The wait is short so that the notice is still up when it is looked for.
        ASSERT_TRUE(game.ClickAndWait(std::string(kPopup) + "SendButton", 0.1f));
        EXPECT_TRUE(MenuWorld::Notified(c.key));
        EXPECT_TRUE(ChangeNamePopup::Instance()->isOpen);
        game.world.RunFor(4.0f);  // the notice leaves
    }
    EXPECT_EQ(data->Gold(), gold);
    EXPECT_EQ(data->Username(), "Driver_1");

    // One Gold short, with a 4-letter name that passes the other checks, so only the price can
    // refuse it.
    data->SetGold(price.price - 1);
    field.SetTextWithoutNotify("abcd");
    ASSERT_TRUE(game.ClickAndWait(std::string(kPopup) + "SendButton", 0.1f));
    EXPECT_TRUE(MenuWorld::Notified("notEnoughResources"));
    EXPECT_EQ(data->Username(), "Driver_1");

    // The 5 Gold over the price must be all that is left, which shows that the price is taken
    // exactly once.
    data->SetGold(price.price + 5);
    field.SetTextWithoutNotify("abcdefghijklmnop");  // exactly 16
    ASSERT_TRUE(game.ClickAndWait(std::string(kPopup) + "SendButton", 0.6f));
    EXPECT_EQ(data->Username(), "abcdefghijklmnop");
    EXPECT_EQ(data->Gold(), 5);
    EXPECT_FALSE(ChangeNamePopup::Instance()->isOpen);
    EXPECT_EQ(Shown(game, "UsernameText"), "abcdefghijklmnop");
}

TEST(FreeRewards, ASocialRewardPaysOnceAndThenOnlyOpensItsLink) {
    MenuWorld game;
    ASSERT_TRUE(game.booted);
    ASSERT_TRUE(game.ClickAndWait(std::string(kPanel) + "FreeRewardsButton"));
    ASSERT_TRUE(FreeRewardsScreen::Instance()->isOpen);
    const std::string button = std::string(kRewards) + "InstagramRewardButton";
    const Cost reward = RemoteData::Instance().FreeRewards().at("InstagramReward");
    EXPECT_EQ(game.Text(button + "/RewardText"), "+" + std::string("10,000"));
    const int cash = MenuWorld::Data()->Cash();
    ASSERT_TRUE(game.ClickAndWait(button, 0.5f));
    EXPECT_EQ(MenuWorld::Data()->Cash(), cash + reward.price);
    EXPECT_EQ(AnalyticsLog::Events("engine", "FreeRewards_Instagram").size(), 1u);
    EXPECT_EQ(game.Text(button + "/RewardText"), MenuWorld::Localized("thankYou"));
    EXPECT_FALSE(
        engine::GameObject::Find(button)->transform().Find("RewardImage")->gameObject().activeSelf());
    // Kept for the end of the test, where a reward recorded twice would show as a second entry.
    const auto& taken = MenuWorld::Data()->OtherData()->FreeRewardsGetted();
    ASSERT_EQ(taken->size(), 1u);

    ASSERT_TRUE(game.ClickAndWait(button, 0.5f));
    EXPECT_EQ(MenuWorld::Data()->Cash(), cash + reward.price);
    EXPECT_EQ(taken->size(), 1u);
}

TEST(FreeRewards, TheVideoRewardPaysAndTheButtonRestsUntilTheMenuIsLoadedAgain) {
    MenuWorld game;
    ASSERT_TRUE(game.booted);
    ASSERT_TRUE(game.ClickAndWait(std::string(kPanel) + "FreeRewardsButton"));
    const std::string button = std::string(kRewards) + "WatchADRewardButton";
    const int cash = MenuWorld::Data()->Cash();
    ASSERT_TRUE(game.ClickAndWait(button, 2.0f));
    const Cost reward = RemoteData::Instance().FreeRewards().at("WatchVideoReward");
    EXPECT_EQ(MenuWorld::Data()->Cash(), cash + reward.price);
    EXPECT_FALSE(game.Click(button));
    // Unlike a social reward, the video's is not entered in the list of taken ones, which fits
    // with the button working again after Reload.
    EXPECT_TRUE(MenuWorld::Data()->OtherData()->FreeRewardsGetted()->empty());
    game.Reload();
    ASSERT_TRUE(game.ClickAndWait(std::string(kPanel) + "FreeRewardsButton"));
    EXPECT_TRUE(game.Click(button));
}
