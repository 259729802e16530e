/*
 * Opens the daily missions screen in a small menu world and checks its rows, reward claims,
 * countdown and notification badge. Tests change progress through the missions manager's AddValue
 * and then read the widgets, so they cover the path from manager to screen. Rows are looked up by
 * mission type, because their place in the list may change. Most tests open the screen first, as
 * the rows they read belong to it.
 */
#include <gtest/gtest.h>

#include "game/DailySystemsMenu.h"

using MT = DailyMissionsManager::MissionType;

namespace {
// Supplies six missions of different types, so a type identifies one row. The number is the
// target: one level-up, three parking levels, or a limit of 60 seconds for the timed mission.
std::vector<DailyMissionsManager::Mission> ScreenMissions() {
    return {{MT::LevelUp, {1}},    {MT::CompleteAParkingLevelInSeconds, {60}}, {MT::MakeMoney, {100000}},
            {MT::BuyANewCar, {1}}, {MT::CompleteParkingLevels, {3}},           {MT::CollectDailyReward, {1}}};
}

// Skips empty, inactive and unassigned rows, as rows are reused and may hold no current mission. A
// missing type throws, which fails the test with its name instead of returning a bad reference.
DailyMissionBehaviour& RowOf(DailySystemsMenu& menu, MT type) {
    for (auto& row : menu.missionsScreen->spawnedMissionPrefabs)
        if (row && row->gameObject().activeSelf() && row->activeMission && row->activeMission->Type() == type)
            return *row;
    throw std::runtime_error("no row of kind " + DailyMissionsManager::MissionTypeName(type));
}

bool Badge(DailySystemsMenu& menu) {
    return menu.panel->dailyMissionsNotifyObject->activeSelf();
}

void OpenMissions(DailySystemsMenu& menu) {
    menu.panel->OnClickDailyMissionsButton();
    menu.Settle();
}
}  // namespace

// Starts offline, where there are no missions, the badge is off and the button does not open the
// screen. After the check and the arrival of the data there are six missions, yet the badge waits
// until the level-up mission reaches its target of 1.
TEST(DailyMissionsScreen, TheBadgeShowsOnlyWhileSomeMissionIsCompleteAndUnclaimed) {
    DailySystemsMenu menu({.pool = ScreenMissions(), .missionsOnline = false});
    EXPECT_TRUE(menu.missions->activeMissions.empty());
    EXPECT_FALSE(Badge(menu));
    menu.panel->OnClickDailyMissionsButton();
    menu.Settle();
    EXPECT_FALSE(menu.missionsScreen->isOpen);

    menu.missions->CheckInternetAndDate();
    menu.Arrive();
    EXPECT_EQ(menu.missions->activeMissions.size(), 6u);
    EXPECT_FALSE(Badge(menu));
    menu.missions->AddValue(MT::LevelUp, 1);
    EXPECT_TRUE(Badge(menu));
}

TEST(DailyMissionsScreen, ATimedParkingMissionShowsNoneOfNoneUntilALevelIsInTime) {
    DailySystemsMenu menu({.pool = ScreenMissions()});
    OpenMissions(menu);
    ASSERT_TRUE(menu.missionsScreen->isOpen);
    EXPECT_EQ(menu.missionsScreen->scrollRect->verticalNormalizedPosition(), 1);
    const std::string description = menu.language->GetValue("CompleteAParkingLevelInSeconds", {"60"});
    auto& row = RowOf(menu, MT::CompleteAParkingLevelInSeconds);
    EXPECT_EQ(row.missionText->text(), description + " (0/0)");
    EXPECT_FALSE(row.claimButton->interactable());
    // The value is the time taken, not an amount to add up: 60 seconds just meets the limit of 60,
    // so the text goes from (0/0) to (1/1) and the claim opens.
    menu.missions->AddValue(MT::CompleteAParkingLevelInSeconds, 60);
    EXPECT_EQ(row.missionText->text(), description + " (1/1)");
    EXPECT_TRUE(row.claimButton->interactable());
}

TEST(DailyMissionsScreen, ClaimingPaysTheRewardOnceTicksTheBoxAndClearsTheBadge) {
    DailySystemsMenu menu({.pool = ScreenMissions()});
    RemoteData::Instance().DailyMissionRewards().Set("LevelUp", Cost(500, Currency::Money));
    OpenMissions(menu);
    auto& row = RowOf(menu, MT::LevelUp);
    EXPECT_EQ(row.rewardText->text(), "+500");
    EXPECT_EQ(row.currencyImage->sprite(), row.moneyCurrencySprite);
    EXPECT_FALSE(row.claimButton->Click());  // not complete
    // Calls the handler directly, past the disabled button, to show that the handler itself
    // refuses an incomplete mission and pays nothing.
    row.OnClickClaimButton();
    EXPECT_EQ(menu.record->Cash(), 0);

    menu.missions->AddValue(MT::LevelUp, 1);
    ASSERT_TRUE(Badge(menu));
    ASSERT_TRUE(row.claimButton->Click());
    EXPECT_EQ(menu.record->Cash(), 500);
    EXPECT_TRUE(row.checkBox->isOn());
    EXPECT_TRUE(row.claimedText->gameObject().activeSelf());
    EXPECT_FALSE(row.claimText->gameObject().activeSelf());
    EXPECT_FALSE(Badge(menu));
    // Money from a mission counts toward the money mission.
    EXPECT_EQ(RowOf(menu, MT::MakeMoney).activeMission->reachedValue, 500);
    // A second click must leave the cash at 500, or one mission could be claimed repeatedly.
    row.claimButton->Click();
    EXPECT_EQ(menu.record->Cash(), 500);
}

TEST(DailyMissionsScreen, TheCountdownShowsHoursMinutesAndSecondsOfTheDay) {
    // 3723.4 is 1 hour, 2 minutes and 3 seconds with the fraction dropped. Negative time shows
    // zero, and a full day of 86400 seconds also shows 00:00:00 rather than 24:00:00, while
    // 86399.5 stays at 23:59:59.
    for (auto [seconds, text] : std::vector<std::pair<float, std::string>>{{3723.4f, "01:02:03"},
                                                                           {-5, "00:00:00"},
                                                                           {86400, "00:00:00"},
                                                                           {86399.5f, "23:59:59"},
                                                                           {59, "00:00:59"}})
        EXPECT_EQ(DailyMissionsScreen::RemainingTimeText(seconds), text) << seconds;

    DailySystemsMenu menu({.pool = ScreenMissions()});
    OpenMissions(menu);
    // The fraction of 0.9 leaves room for the time that one step takes off, so the text still
    // reads 01:02:03.
    menu.missions->timeRemaniningForNextDay = 3723.9f;
    menu.world.Step();
    EXPECT_EQ(menu.missionsScreen->nextMissionsText->text(), menu.Text("nextMissions") + ": 01:02:03");
}

TEST(DailyMissionsScreen, TheSameKindsRefreshTheRowsAndOtherKindsReuseThemInOrder) {
    DailySystemsMenu menu({.pool = ScreenMissions()});
    OpenMissions(menu);
    auto& rows = menu.missionsScreen->spawnedMissionPrefabs;
    ASSERT_EQ(rows.size(), 6u);
    // Addresses are kept to prove later that the same row objects are reused. The first one is the
    // prefab placed in the screen, which serves as a row itself.
    std::vector<DailyMissionBehaviour*> before;
    for (auto& row : rows) before.push_back(row.get());
    EXPECT_EQ(before.front(), menu.missionsScreen->spawnableMissionPrefab.get());

    menu.missions->AddValue(MT::CompleteParkingLevels, 2);
    // Compares the last five characters, because the description before them depends on the
    // language.
    EXPECT_EQ(RowOf(menu, MT::CompleteParkingLevels)
                  .missionText->text()
                  .substr(RowOf(menu, MT::CompleteParkingLevels).missionText->text().size() - 5),
              "(2/3)");

    menu.missions->missions = {{MT::ChangeWheelOfYourCar, {2}},     {MT::LevelUp, {1}},
                               {MT::BuyANewSpoilerForYourCar, {1}}, {MT::JoinARoomInMultiplayerMode, {1}},
                               {MT::CompleteDriftLevels, {2}},      {MT::FollowUsOnSocialMedia, {1}}};
    // Loading for another date takes the new pool while the screen is open. The rows must follow
    // the manager's order, so row i shows active mission i.
    menu.missions->LoadMissions(DateTime{std::chrono::local_days{std::chrono::year{2024} / 5 / 2}});
    ASSERT_EQ(rows.size(), 6u);
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].get(), before[i]);
        EXPECT_TRUE(rows[i]->gameObject().activeSelf());
        EXPECT_EQ(rows[i]->activeMission, menu.missions->activeMissions[i]);
    }
}

TEST(DailyMissionsScreen, BackGoesToTheMainScreen) {
    DailySystemsMenu menu({.pool = ScreenMissions()});
    OpenMissions(menu);
    menu.missionsScreen->OnClickBackButton();
    menu.Settle();
    EXPECT_TRUE(menu.mainScreen->isOpen);
    EXPECT_FALSE(menu.missionsScreen->isOpen);
}

TEST(DailySystemsCaptions, TheClaimCaptionsOfTheRowsAndTheCollectButtonShowThePlayersLanguage) {
    DailySystemsMenu menu(
        {.days = {{1, DailySystemsMenu::RewardDay(RemoteData::DailyRewardDay::RewardType::Cash, 1000,
                                                  std::nullopt)}},
         .pool = ScreenMissions()});
    menu.missions->AddValue(MT::LevelUp, 1);
    for (const char* language : {"Turkish", "English"}) {
        SCOPED_TRACE(language);
        menu.language->ChangeLanguage(std::string(language));
        OpenMissions(menu);
        // Guards the comparisons below: with the key missing, caption and expected text could both
        // be "NAN" and still match.
        ASSERT_NE(menu.Text("claim"), "NAN");
        int rows = 0;
        for (auto& row : menu.missionsScreen->spawnedMissionPrefabs) {
            if (!row || !row->gameObject().activeSelf()) continue;
            ++rows;
            EXPECT_EQ(row->claimText->text(), menu.Text("claim"));
        }
        // The loop skips inactive rows, so without this count it would also pass with no row at
        // all.
        EXPECT_EQ(rows, 6);
        menu.OpenRewards();
        EXPECT_EQ(menu.Caption(), menu.Text("claim"));
    }
    // Once taken, a mission and today's reward say so, also after a change of language.
    ASSERT_TRUE(menu.rewards->collectRewardsButton->Click());
    menu.world.RunFor(1.5f);
    OpenMissions(menu);
    ASSERT_TRUE(RowOf(menu, MT::LevelUp).claimButton->Click());
    // Switches to a third language after both claims, so the captions must be translated again in
    // their claimed state and not fall back to the claim text.
    menu.language->ChangeLanguage(std::string("German"));
    menu.world.Step();
    EXPECT_EQ(RowOf(menu, MT::LevelUp).claimedText->text(), menu.Text("claimed"));
    EXPECT_EQ(menu.Caption(), menu.Text("claimed"));
}
