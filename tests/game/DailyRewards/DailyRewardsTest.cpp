/*
 * Plays visits to the daily rewards through DailySystemsMenu, which builds the whole menu from a
 * stored record, a server reply and a reward table. The calendar tests check how the date moves
 * the day counter and what the tiles and buttons then show. The claim tests press the buttons, let
 * time run and compare the record, the missions and the logs. A failed claim must leave the
 * balance and the claimed mark untouched, so the reward can still be collected.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "SystemsAndManagers/SaveSystem/SaveSystemExtensions.h"
#include "engine/platform/DeviceClock.h"
#include "engine/services/AdMediation.h"
#include "engine/services/AnalyticsLog.h"
#include "game/DailySystemsMenu.h"

using MT = DailyMissionsManager::MissionType;
using RewardDay = RemoteData::DailyRewardDay;
using RewardType = RemoteData::DailyRewardDay::RewardType;
using engine::services::AnalyticsLog;

namespace {
// Collecting, doubling by video and making money are the missions a claim moves. The money target
// of 100000 lies far above the largest payout here, 4000, so the full amount shows as progress.
std::vector<DailyMissionsManager::Mission> RewardMissions() {
    return {{MT::CollectDailyReward, {1}}, {MT::DoubleYourRewardByWatchingAVideo, {1}},
            {MT::MakeMoney, {100000}},     {MT::LevelUp, {1}},
            {MT::BuyANewCar, {1}},         {MT::CompleteParkingLevels, {3}}};
}
}  // namespace

// Today is 2024-05-01 in all cases. One day since the last visit raises the counter, a longer gap
// restarts it at 1, and the same day keeps it. Day 30 is followed by day 1, so the counter stays
// within 1 to 30.
TEST(DailyRewardsCalendar, TheDayCounterFollowsTheDaysSinceTheLastVisit) {
    struct Case {
        const char* name;
        // Empty for a player who has no earlier visit, which is different from a stored text that
        // cannot be read.
        std::optional<std::string> stored;
        int counter;
        bool claimed;
        int expected;
        bool opensByItself;
        bool knowsClaimed;
    };
    // A date that is unreadable or in the future keeps the counter, neither advancing nor
    // punishing the player. The claimed mark survives only on the same day: a new day clears it,
    // as in the step from 3 to 4.
    for (const auto& c : std::vector<Case>{
             {"first visit", std::nullopt, 0, false, 1, false, false},
             {"the next day", "2024-04-30", 3, true, 4, false, false},
             {"a day missed", "2024-04-28", 5, true, 1, true, false},
             {"again the same day", "2024-05-01", 2, false, 2, true, false},
             {"again the same day, claimed", "2024-05-01", 2, true, 2, false, true},
             {"the day after day 30", "2024-04-30", 30, true, 1, false, false},
             {"an unreadable stored date", "yesterday", 4, false, 4, true, false},
             {"a stored date still to come", "2024-05-09", 4, false, 4, true, false},
         }) {
        DailySystemsMenu menu({.storedDate = c.stored, .counter = c.counter, .claimed = c.claimed});
        ASSERT_TRUE(menu.rewards->internetActive) << c.name;
        EXPECT_EQ(menu.rewards->date, "2024-05-01") << c.name;
        EXPECT_EQ(menu.Daily().PlayedDayCountForRewards(), c.expected) << c.name;
        // Whatever was stored before, today's date replaces it, so even an unreadable entry is
        // repaired by the next visit.
        EXPECT_EQ(menu.Daily().OldPlayDateForRewards(), "2024-05-01") << c.name;
        EXPECT_EQ(menu.Daily().CollectedTodaysReward(), c.knowsClaimed) << c.name;
        // The screen opens unasked after a missed day or when the same day's reward is still open,
        // but not on a first visit or the following day.
        EXPECT_EQ(menu.rewards->isOpen, c.opensByItself) << c.name;
        EXPECT_EQ(menu.rewards->collectedTodaysReward, c.knowsClaimed) << c.name;
        EXPECT_EQ(menu.panel->dailyRewardsDayCountText->text(), std::to_string(c.expected)) << c.name;
        EXPECT_TRUE(menu.panel->dailyRewardsButton->interactable()) << c.name;
        if (c.knowsClaimed) {
            EXPECT_FALSE(menu.rewards->collectRewardsButton->interactable()) << c.name;
            EXPECT_FALSE(menu.rewards->doubleRewardsButton->interactable()) << c.name;
            EXPECT_EQ(menu.Caption(), menu.Text("claimed")) << c.name;
        }
    }
}

TEST(DailyRewardsCalendar, TodaysTileIsFramedAndBrightThePastDimmedAndTheFutureBright) {
    {
        DailySystemsMenu first;
        // Called directly because the screen has not opened by itself and its tiles are not
        // arranged yet.
        first.rewards->ArrangeDayUIs();
        EXPECT_TRUE(first.Framed(1));
        EXPECT_FLOAT_EQ(first.Alpha(1), 1);
        EXPECT_FLOAT_EQ(first.Alpha(2), 1);
        EXPECT_FLOAT_EQ(first.Alpha(30), 1);
        EXPECT_FALSE(first.rewards->isOpen);
    }
    // A visit on the day after the third makes this day 4, so tiles 1 to 3 are past.
    DailySystemsMenu fourth({.storedDate = "2024-04-30", .counter = 3});
    fourth.rewards->ArrangeDayUIs();
    for (int day = 1; day <= 3; ++day) EXPECT_FLOAT_EQ(fourth.Alpha(day), 0.5f) << day;
    EXPECT_TRUE(fourth.Framed(4));
    EXPECT_FLOAT_EQ(fourth.Alpha(4), 1);
    EXPECT_FALSE(fourth.Framed(3));
    EXPECT_FLOAT_EQ(fourth.Alpha(5), 1);
    fourth.OpenRewards();  // the tiles fill in when first shown
    EXPECT_TRUE(fourth.Framed(4));
    EXPECT_EQ(fourth.Tile(4).gameObject().name(), "Day 4");
    EXPECT_EQ(fourth.Tile(4).dayNumberText->text(), "4");
}

TEST(DailyRewardsCalendar, AnUnreadableServerTimeFallsBackToTheDevicesDate) {
    // 22:00 UTC on the 2nd is 01:00 on the 3rd for this device. Two days after the stored 1st
    // means a missed day and restarts the counter; the UTC date would have made it 4.
    DailySystemsMenu menu(
        {.serverTime = "not a date at all",
         .storedDate = "2024-05-01",
         .counter = 3,
         .deviceNow = std::chrono::sys_days{std::chrono::year{2024} / 5 / 2} + std::chrono::hours{22}});
    // The device is three hours east of UTC: already the 3rd there.
    EXPECT_TRUE(menu.rewards->internetActive);
    EXPECT_EQ(menu.rewards->date, "2024-05-03");
    EXPECT_EQ(menu.Daily().PlayedDayCountForRewards(), 1);
    // The fallback is not silent: the unreadable time is reported once to analytics.
    EXPECT_EQ(AnalyticsLog::Events("engine", "game_debug_error_16").size(), 1u);
}

TEST(DailyRewardsCalendar, WithoutTheDateNothingMovesAndTheTopBarButtonStaysOff) {
    engine::LogCapture log;
    DailySystemsMenu menu(
        {.storedDate = "2024-04-30", .counter = 3, .missionsOnline = false, .replyStatus = 500});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "NETWORK ERROR!"));
    EXPECT_FALSE(menu.rewards->internetActive);
    // Counter and stored date stay as they were, so a later visit with a valid date can still
    // count from the real last one.
    EXPECT_EQ(menu.Daily().PlayedDayCountForRewards(), 3);
    EXPECT_EQ(menu.Daily().OldPlayDateForRewards(), "2024-04-30");
    EXPECT_FALSE(menu.panel->dailyRewardsButton->interactable());
    // Neither screen may open without a connection; each click puts up its own error dialog, which
    // makes the two counted below.
    menu.panel->OnClickDailyRewardsButton();
    menu.panel->OnClickDailyMissionsButton();
    menu.Settle();
    EXPECT_FALSE(menu.rewards->isOpen);
    EXPECT_FALSE(menu.missionsScreen->isOpen);
    // The list also holds free dialogs, so only those in use are counted.
    int dialogs = 0;
    for (auto& dialog : DialogSystem::Instance()->DialogList)
        if (dialog && !dialog->isUseable) {
            ++dialogs;
            EXPECT_EQ(dialog->Title->text(), menu.Text("connectionError"));
            EXPECT_EQ(dialog->Body->text(), menu.Text("networkError2"));
        }
    EXPECT_EQ(dialogs, 2);
}

TEST(DailyRewardsCalendar, TheTopBarButtonWaitsForTheTutorialAndTheScreenForTheMainScreen) {
    {
        // A record with the tutorial not completed and no tutorial in the menu to run it.
        DailySystemsMenu menu(
            {.storedDate = "2024-04-20", .counter = 9, .tutorialCompleted = false, .tutorial = false});
        // The button depends on the record's completed mark, while the screen is held back only by
        // a tutorial that is running. Without one, the missed days open the screen although the
        // button is off.
        EXPECT_FALSE(menu.panel->dailyRewardsButton->interactable());
        EXPECT_TRUE(menu.rewards->isOpen);
    }
    // A new player's menu runs the tutorial.
    DailySystemsMenu busy({.storedDate = "2024-04-20", .counter = 9, .tutorialCompleted = false});
    EXPECT_FALSE(busy.rewards->isOpen);
    // Ending the tutorial is enough: the screen that was held back opens by itself once the menu
    // has settled.
    busy.tutorial->isTutorialActive = false;
    busy.Settle();
    EXPECT_TRUE(busy.rewards->isOpen);
}

TEST(DailyRewardsClaim, AMenuWithoutTheSeasonalPopupFailsTheTileWithTheLookupsError) {
    engine::LogCapture log;
    // The season's doubling has to look up the popup. With the season on and the popup left out,
    // that lookup fails both when the tile is filled and when the reward is collected.
    DailySystemsMenu menu({.season = true,
                           .ramadanPopup = false,
                           .days = {{1, RewardDay(RewardType::Cash, 1000, std::nullopt)}},
                           .pool = RewardMissions()});
    menu.OpenRewards();
    EXPECT_TRUE(log.Contains("Window Not Found: RamadanPopup"));
    // The tile failed before its amount was written, so no wrong number is shown.
    EXPECT_EQ(menu.Tile(1).rewardAmountText->text(), "");
    menu.rewards->collectRewardsButton->Click();
    menu.world.RunFor(1.5f);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "DailyRewardsScreen.CollectReward : Window Not Found: RamadanPopup"));
    // The error came before the payment and before the claimed mark, so the day remains open.
    EXPECT_EQ(menu.record->Cash(), 0);
    EXPECT_FALSE(menu.Daily().CollectedTodaysReward());
}

TEST(DailyRewardsClaim, PaysTodaysTileOnceDoubledByTheVideoAndAgainByTheSeason) {
    struct Case {
        const char* name;
        bool season, popup, video;
        const char* shown;
        int paid;
    };
    // The tile already includes the season's doubling but not the video's. In the last case 1,000
    // is shown as 2,000 and pays 2,000 x 2 = 4,000.
    for (const auto& c : std::vector<Case>{
             {"plain", false, true, false, "1,000", 1000},
             {"through the video", false, true, true, "1,000", 2000},
             {"in the season", true, true, false, "2,000", 2000},
             {"in the season through the video", true, true, true, "2,000", 4000},
         }) {
        DailySystemsMenu menu({.season = c.season,
                               .ramadanPopup = c.popup,
                               .days = {{1, RewardDay(RewardType::Cash, 1000, std::nullopt)}},
                               .pool = RewardMissions()});
        menu.OpenRewards();
        ASSERT_TRUE(menu.rewards->isOpen) << c.name;
        EXPECT_EQ(menu.Tile(1).rewardAmountText->text(), c.shown) << c.name;
        EXPECT_EQ(menu.Tile(1).rewardImage->sprite(), menu.rewards->cashSprite) << c.name;
        auto& button = c.video ? *menu.rewards->doubleRewardsButton : *menu.rewards->collectRewardsButton;
        ASSERT_TRUE(button.Click()) << c.name;
        // The result of the video path arrives later than the click, so time has to pass before
        // the record is compared.
        menu.world.RunFor(1.5f);
        EXPECT_EQ(menu.record->Cash(), c.paid) << c.name;
        EXPECT_TRUE(menu.Daily().CollectedTodaysReward()) << c.name;
        EXPECT_FALSE(menu.rewards->collectRewardsButton->interactable()) << c.name;
        EXPECT_FALSE(menu.rewards->doubleRewardsButton->interactable()) << c.name;
        EXPECT_EQ(menu.Caption(), menu.Text("claimed")) << c.name;
        EXPECT_TRUE(menu.mainScreen->isOpen) << c.name;
        EXPECT_EQ(menu.MissionOf(MT::CollectDailyReward)->reachedValue, 1) << c.name;
        EXPECT_EQ(menu.MissionOf(MT::DoubleYourRewardByWatchingAVideo)->reachedValue, c.video ? 1 : 0)
            << c.name;
        // The mission counts what was really paid, with both doublings included, and not the
        // amount in the table.
        EXPECT_EQ(menu.MissionOf(MT::MakeMoney)->reachedValue, c.paid) << c.name;
        EXPECT_EQ(AnalyticsLog::Events("engine", "DoubleReward_DailyRewards").size(), c.video ? 1u : 0u)
            << c.name;

        // Claiming led back to the main screen, so the rewards are opened again to see how the
        // claimed tile looks: it has lost its frame and is dimmed like a past day.
        menu.panel->OnClickDailyRewardsButton();
        menu.Settle();
        EXPECT_FALSE(menu.Framed(1)) << c.name;
        EXPECT_FLOAT_EQ(menu.Alpha(1), 0.5f) << c.name;
    }
}

TEST(DailyRewardsClaim, AVideoNotEarnedOrNotPossibleClaimsNothing) {
    // Covers a video that was shown but not earned, and a menu that has no advertising agent at
    // all. Both must end alike for the player: a notice, no gold, and a screen that stays open.
    for (bool withAgent : {true, false}) {
        DailySystemsMenu menu(
            {.days = {{1, RewardDay(RewardType::Gold, 5, std::nullopt)}}, .adAgent = withAgent});
        engine::Settings::Set("adRewardedVideoEarned", "false");
        menu.panel->OnClickDailyRewardsButton();
        menu.Settle();
        ASSERT_TRUE(menu.rewards->doubleRewardsButton->Click());
        menu.world.RunFor(1.5f);
        EXPECT_EQ(menu.record->Gold(), 0) << withAgent;
        EXPECT_FALSE(menu.Daily().CollectedTodaysReward()) << withAgent;
        EXPECT_TRUE(menu.rewards->isOpen) << withAgent;
        bool noticed = false;
        // Notices are reused like the dialogs, so the text is compared only on those currently in
        // use.
        for (auto& notice : DialogSystem::Instance()->NotifyList)
            if (notice && !notice->isUseable && notice->Content->text() == menu.Text("couldNotGetReward"))
                noticed = true;
        EXPECT_TRUE(noticed) << withAgent;
        if (!withAgent) {
            // Only the missing agent is reported as an error; a video that was not earned is an
            // ordinary outcome.
            EXPECT_EQ(AnalyticsLog::Events("engine", "game_debug_error_6").size(), 1u);
        }
        // The collect button still works.
        ASSERT_TRUE(menu.rewards->collectRewardsButton->Click());
        EXPECT_EQ(menu.record->Gold(), 5) << withAgent;
    }
}

TEST(DailyRewardsClaim, ACarTileUnlocksTheCarOnceEvenThroughTheVideo) {
    DailySystemsMenu menu({.days = {{1, RewardDay(RewardType::Car, 1, std::string("Mustang_Premium"))}}});
    menu.panel->OnClickDailyRewardsButton();
    menu.Settle();
    // The tile shows the car's own icon.
    const auto& icon = menu.Tile(1).rewardImage->sprite();
    // The texture is checked as well as the name, because a sprite could carry the right name
    // without an image behind it.
    ASSERT_TRUE(icon && icon->texture);
    EXPECT_EQ(icon->name, "CarIcons/Mustang_Premium");
    // The doubling path is taken on purpose: a car cannot be paid twice, and the second share must
    // not turn into cash or gold.
    ASSERT_TRUE(menu.rewards->doubleRewardsButton->Click());
    menu.world.RunFor(1.5f);
    EXPECT_TRUE(SaveSystemExtensions::CheckCarIsUnlocked(menu.record->Cars(), "Mustang_Premium"));
    EXPECT_EQ(menu.record->Cash(), 0);
    EXPECT_EQ(menu.record->Gold(), 0);
    // The position counts from 0, so day 1 is asked for as 0.
    EXPECT_TRUE(menu.rewards->IsCarReward(0));
    EXPECT_EQ(menu.rewards->GetCarRewardName(0), "Mustang_Premium");
}

TEST(DailyRewardsClaim, ATileThatCannotBeReadFailsWithItsPositionAndPaysNothing) {
    DailySystemsMenu menu({.days = {{1, RewardDay(RewardType::Cash, 1000, std::nullopt)}}});
    // The table is emptied after the menu was built, so day 1 no longer has an entry when it is
    // claimed.
    RemoteData::Instance().SetDailyRewards({});
    try {
        // Called directly, the error reaches the caller; through the button below, the same
        // message is found in the log instead.
        menu.rewards->CollectReward(false);
        ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "IsCarReward: 0");
    }
    engine::LogCapture log;
    menu.panel->OnClickDailyRewardsButton();
    menu.Settle();
    menu.rewards->collectRewardsButton->Click();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "IsCarReward: 0"));
    // The type of the reward is looked up before anything is paid, so a failed lookup leaves the
    // balance and the claimed mark alone.
    EXPECT_EQ(menu.record->Cash(), 0);
    EXPECT_FALSE(menu.Daily().CollectedTodaysReward());
}
