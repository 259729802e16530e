/*
 * Plays the main menu through button clicks and checks where they lead: which screen is open,
 * which notices and analytics events appear, and what the mode manager, the record and the
 * preferences then hold. Each test builds its own MenuWorld and goes no further when it did not
 * boot. Apart from the car pack test, they enter through the drive button, which normally opens
 * the mode choice. A changed price rule or a lowered level is followed by Reload, so that the menu
 * is built from the new values.
 */
#include <gtest/gtest.h>

#include <string>

#include "Core/SceneLoader.h"
#include "SystemsAndManagers/GameModeManager.h"
#include "SystemsAndManagers/RemoteData.h"
#include "UI/MainMenu/GameModeButtonUI.h"
#include "UI/Windows/DriftLevelsScreen.h"
#include "UI/Windows/FreeDriveMapSelectionScreen.h"
#include "UI/Windows/FreeRewardsScreen.h"
#include "UI/Windows/MainScreen.h"
#include "UI/Windows/ModeSelectionScreen.h"
#include "UI/Windows/MultiplayerModeScreen.h"
#include "UI/Windows/ParkingLevelsScreen.h"
#include "UI/Windows/RamadanPopup.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Settings.h"
#include "engine/platform/Prefs.h"
#include "engine/services/AnalyticsLog.h"
#include "game/UI/MenuWorld.h"

namespace {
using engine::services::AnalyticsLog;
using menu_testing::kScreens;
using menu_testing::MenuWorld;
using GameMode = GameModeManager::GameMode;
using Map = GameModeManager::Map;

// Has no kScreens in front because ClickOn adds it; Click, ClickAndWait and Text take the full
// path, so calls to those put kScreens first.
constexpr const char* kModes = "ModeSelectionScreen/Content/";

// Counts over all the records the log returns, so an expected 1 also means that no earlier choice
// of the same mode was logged. The quotes around the mode make it match a whole JSON string:
// PARKING would not be counted inside a longer value.
int ModeEvents(const std::string& mode) {
    int count = 0;
    for (const auto& record : AnalyticsLog::Events("engine", "SelectModeFromMainMenu"))
        if (record.dump().find("\"" + mode + "\"") != std::string::npos) ++count;
    return count;
}
}  // namespace

TEST(MainMenuScreens, TheDriveButtonLeadsToEveryModeScreenAndBackButtonsReturn) {
    MenuWorld game;
    ASSERT_TRUE(game.booted);
    ASSERT_TRUE(game.ClickOn("MainScreen/Content/DriveButton"));
    ASSERT_TRUE(ModeSelectionScreen::Instance()->isOpen);

    struct Case {
        const char* button;
        bool (*open)();
        const char* mode;
    };
    for (const Case& c :
         {Case{"ParkingModeButton", [] { return ParkingLevelsScreen::Instance()->isOpen; }, "PARKING"},
          Case{"DriftModeButton", [] { return DriftLevelsScreen::Instance()->isOpen; }, "DRIFT"}}) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(game.ClickOn(std::string(kModes) + c.button));
        EXPECT_TRUE(c.open());
        EXPECT_EQ(ModeEvents(c.mode), 1);
        // The device's back key (the canvas's back button) returns to the mode choice.
        ASSERT_TRUE(game.ClickAndWait("Canvas/BackButton"));
        // The next round clicks a button of this screen, so it has to be open again here.
        EXPECT_TRUE(ModeSelectionScreen::Instance()->isOpen);
    }
    ASSERT_TRUE(game.ClickAndWait("Canvas/BackButton"));
    EXPECT_TRUE(MainScreen::Instance()->isOpen);
}

TEST(MainMenuScreens, WithoutASelectedCarTheDriveButtonOnlyNotifies) {
    MenuWorld game(/*ownsGolf*/ false);
    ASSERT_TRUE(game.booted);
    ASSERT_TRUE(game.ClickOn("MainScreen/Content/DriveButton"));
    EXPECT_TRUE(MainScreen::Instance()->isOpen);
    EXPECT_FALSE(ModeSelectionScreen::Instance()->isOpen);
    EXPECT_TRUE(MenuWorld::Notified("notHaveSelectedCar"));
}

// Each map button starts a free drive on its map, whatever a level chose before.
struct FreeDriveCase {
    const char* button;
    Map map;
    const char* scene;
};
class FreeDriveMaps : public ::testing::TestWithParam<FreeDriveCase> {};

TEST_P(FreeDriveMaps, AMapButtonStartsAFreeDriveThereWithoutLevelOrReward) {
    const FreeDriveCase& c = GetParam();
    MenuWorld game;
    ASSERT_TRUE(game.booted);
    auto& modes = *GameModeManager::Instance();
    // Leftovers of a level: without them the later checks for index 0 and no reward could pass
    // even if the click cleared nothing.
    modes.levelIndex = 7;
    modes.levelReward = Cost(900, Currency::Money);
    ASSERT_TRUE(game.ClickOn("MainScreen/Content/DriveButton"));
    // Free drive waits for a rewarded video (the local agent has one and it earns).
    EXPECT_FALSE(game.Click(std::string(kScreens) + kModes + "FreeDriveModeButton"));
    // The click goes to the lock under the button's path, and the two seconds leave time for the
    // video to end and the unlock to take effect.
    ASSERT_TRUE(game.ClickOn(std::string(kModes) + "FreeDriveModeButton/LockedButton", 2.0f));
    ASSERT_TRUE(game.ClickOn(std::string(kModes) + "FreeDriveModeButton"));
    ASSERT_TRUE(FreeDriveMapSelectionScreen::Instance()->isOpen);
    EXPECT_EQ(ModeEvents("FREEDRIVE"), 1);

    // Without ClickOn's wait, the mode, map and level are checked right after the click, before
    // the test waits for the map's scene.
    ASSERT_TRUE(game.Click(std::string(kScreens) + "FreeDriveMapSelectionScreen/Content/" + c.button));
    EXPECT_EQ(modes.gameMode, GameMode::FREEDRIVE);
    EXPECT_EQ(modes.map, c.map);
    EXPECT_EQ(modes.levelIndex, 0);
    EXPECT_FALSE(modes.levelReward.has_value());
    ASSERT_TRUE(
        game.world.RunUntil([&] { return engine::SceneManager::GetActiveScene().name() == c.scene; }, 60));
}

// The empty prefix leaves the suite's name as FreeDriveMaps, and the three cases run as separate
// tests ending in /0, /1 and /2.
INSTANTIATE_TEST_SUITE_P(, FreeDriveMaps,
                         ::testing::Values(FreeDriveCase{"CityMapButton", Map::CITY, "Map_City"},
                                           FreeDriveCase{"MountainMapButton", Map::MOUNTAIN, "Map_Mountain"},
                                           FreeDriveCase{"RaceTrackMapButton", Map::RACETRACK,
                                                         "Map_RaceTrack"}));

TEST(MainMenuScreens, TheMultiplayerButtonOpensTheLobbyByNameWithoutASearchForASavedRegion) {
    MenuWorld game;
    ASSERT_TRUE(game.booted);
    ASSERT_TRUE(game.ClickOn("MainScreen/Content/DriveButton"));
    ASSERT_TRUE(game.ClickOn(std::string(kModes) + "MultiplayerModeButton"));
    EXPECT_EQ(ModeEvents("MULTIPLAYER"), 1);
    EXPECT_FALSE(DialogSystem::Instance()->LoadingArea &&
                 DialogSystem::Instance()->LoadingArea->activeSelf());
    // The lobby's screen is looked up by its name.
    bool open = false;
    // Empty entries are skipped, and when no screen has the id, open stays false and the test
    // fails.
    for (const auto& screen : ScreenManager::Instance()->screens)
        if (screen && screen->id == ModeSelectionScreen::MultiplayerModeScreenName) open = screen->isOpen;
    EXPECT_TRUE(open);
    EXPECT_FALSE(ModeSelectionScreen::Instance()->isOpen);
}

// Multiplayer is reached only through the mode choice, from the level the game data names (3).
TEST(MainMenuScreens, MultiplayerOpensInTheModeChoiceAtLevelThree) {
    MenuWorld game;
    ASSERT_TRUE(game.booted);
    EXPECT_EQ(engine::GameObject::Find("MultiplayerButton"), nullptr) << "no way around the mode choice";
    // A stored unlock outlives a change of rule, and the world starts at level 10, above the
    // needed 3. The key has to go before Reload, or the button could stay open at level 2.
    engine::Prefs::DeleteKey("MultiplayerModeButtonunlocked");
    MenuWorld::Data()->SetUserLevel(2);
    game.Reload();
    const std::string multiplayer = std::string(kScreens) + kModes + "MultiplayerModeButton";
    ASSERT_TRUE(game.ClickOn("MainScreen/Content/DriveButton"));
    EXPECT_EQ(game.Text(multiplayer + "/LockedButton/LockedByReachLevel/NecessaryLevelText"),
              MenuWorld::Localized("unlockedAtLevelX", {"3"}));
    EXPECT_FALSE(game.Click(multiplayer));
    ASSERT_TRUE(game.ClickAndWait("Canvas/BackButton"));

    // Exactly the needed level, so the limit itself counts as reached. There is no Reload here:
    // opening the mode choice again has to be enough for the button to notice the new level.
    MenuWorld::Data()->SetUserLevel(3);
    ASSERT_TRUE(game.ClickOn("MainScreen/Content/DriveButton"));
    ASSERT_TRUE(game.ClickOn(std::string(kModes) + "MultiplayerModeButton"));
    EXPECT_TRUE(MultiplayerModeScreen::Instance()->isOpen);
}

TEST(MainMenuScreens, TheMultiplayerButtonOfflineSendsTheModeAndOnlyNotifies) {
    MenuWorld game;
    ASSERT_TRUE(game.booted);
    engine::Settings::Set("networkReachable", "false");
    ASSERT_TRUE(game.ClickOn("MainScreen/Content/DriveButton"));
    ASSERT_TRUE(game.ClickOn(std::string(kModes) + "MultiplayerModeButton"));
    // The choice is logged although the lobby does not open, so the event counts choices of the
    // mode and not visits.
    EXPECT_EQ(ModeEvents("MULTIPLAYER"), 1);
    EXPECT_TRUE(MenuWorld::Notified("networkError2"));
    EXPECT_TRUE(ModeSelectionScreen::Instance()->isOpen);
}

TEST(GameModeButtons, ALevelRuleUnlocksByItselfAndTheUnlockIsKeptWhenTheRuleChanges) {
    MenuWorld game;
    ASSERT_TRUE(game.booted);
    const std::string drift = std::string(kModes) + "DriftModeButton";
    ASSERT_TRUE(game.ClickOn("MainScreen/Content/DriveButton"));
    // Level 10 reaches the drift levels' level 4.
    EXPECT_EQ(engine::Prefs::GetInt("DriftModeButtonunlocked", 0), 1);
    // No lock was clicked: by the time the mode choice is open, the unlock is stored under the
    // button's name plus "unlocked" and the lock is hidden.
    EXPECT_FALSE(game.world.Find<GameModeButtonUI>(std::string(kScreens) + drift).lockedObject->activeSelf());

    // Both modes now cost Gold, but the drift button keeps its stored unlock while the multiplayer
    // one is deleted below. After Reload the same kind of rule therefore leaves the first open and
    // locks the second.
    RemoteData::Instance().UnlockFeatures().Set(
        "UnlockDriftLevels",
        RemoteData::UnlockFeatureData(RemoteData::UnlockFeatureData::AchieveType::ByPayPrice, 0,
                                      Cost(100, Currency::Gold)));
    RemoteData::Instance().UnlockFeatures().Set(
        "UnlockMultiplayer",
        RemoteData::UnlockFeatureData(RemoteData::UnlockFeatureData::AchieveType::ByPayPrice, 0,
                                      Cost(60'000, Currency::Gold)));
    engine::Prefs::DeleteKey("MultiplayerModeButtonunlocked");
    game.Reload();
    ASSERT_TRUE(game.ClickOn("MainScreen/Content/DriveButton"));
    EXPECT_TRUE(game.Click(std::string(kScreens) + drift)) << "an unlocked mode stays unlocked";
    game.world.RunFor(1.0f);
    ASSERT_TRUE(game.ClickAndWait("Canvas/BackButton"));

    // Too little Gold: nothing is spent and the mode stays locked.
    const std::string multiplayer = std::string(kScreens) + kModes + "MultiplayerModeButton";
    EXPECT_EQ(game.Text(multiplayer + "/LockedButton/LockedByPayPrice/NecessaryPriceAmountText"), "60,000");
    // The refusal needs a starting Gold below 60,000; the amount is read and not assumed, so any
    // lower start will do.
    const int gold = MenuWorld::Data()->Gold();
    ASSERT_TRUE(game.ClickAndWait(multiplayer + "/LockedButton", 0.2f));
    EXPECT_TRUE(MenuWorld::Notified("notEnoughResources"));
    EXPECT_EQ(MenuWorld::Data()->Gold(), gold);
    EXPECT_FALSE(game.Click(multiplayer));

    // 70,000 less the price of 60,000 leaves the 10,000 checked below. The unlock is stored and
    // the lock hidden without another Reload.
    MenuWorld::Data()->SetGold(70'000);
    ASSERT_TRUE(game.ClickAndWait(multiplayer + "/LockedButton", 0.2f));
    EXPECT_EQ(MenuWorld::Data()->Gold(), 10'000);
    EXPECT_EQ(engine::Prefs::GetInt("MultiplayerModeButtonunlocked", 0), 1);
    EXPECT_FALSE(game.world.Find<GameModeButtonUI>(multiplayer).lockedObject->activeSelf());
}

TEST(MainMenuScreens, TheCarPackButtonOpensTheRamadanPopupOnlyWhileItsEventRuns) {
    MenuWorld game;
    ASSERT_TRUE(game.booted);
    ASSERT_TRUE(game.ClickOn("MainScreen/Content/CarPackButton"));
    EXPECT_FALSE(RamadanPopup::Instance()->isOpen);
    // The event starts in a menu that is already loaded, and with no Reload the next click has to
    // notice it.
    RemoteData::Instance().SetRamadanEventActive(true);
    ASSERT_TRUE(game.ClickOn("MainScreen/Content/CarPackButton"));
    EXPECT_TRUE(RamadanPopup::Instance()->isOpen);
}
