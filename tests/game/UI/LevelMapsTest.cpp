/*
 * Plays the main menu up to the parking map and the drift list, and checks which levels are open,
 * what they pay and which map they start. A test sets the number of unlocked levels first and then
 * reloads the menu, because the reward tables and the level buttons follow from that number. It
 * then clicks objects by their scene path and compares the screen with GameModeManager, which
 * holds the chosen level, and RemoteData, which holds the full rewards. Objects on the screen are
 * numbered from 1, lists in the code from 0.
 */
#include <gtest/gtest.h>

#include <string>

#include "SystemsAndManagers/GameModeManager.h"
#include "SystemsAndManagers/RemoteData.h"
#include "UI/MainMenu/DriftLevelsUI.h"
#include "UI/MainMenu/MapEnsureVisible.h"
#include "UI/MainMenu/ParkingLevelSelectUI.h"
#include "UI/MainMenu/ParkingLevelsUIManager.h"
#include "UI/Windows/ParkingLevelsScreen.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/ScrollRect.h"
#include "game/UI/MenuWorld.h"

namespace {
using menu_testing::MenuWorld;
using GameMode = GameModeManager::GameMode;
using Map = GameModeManager::Map;

// These paths start below menu_testing::kScreens. ClickOn, ScreenImage and ScreenText take them as
// they are, while Click and Find need that prefix put in front.
constexpr const char* kMap = "ParkingLevelsScreen/Content/ParkingMap/Content/";
constexpr const char* kPanel = "ParkingLevelsScreen/Content/ParkingMap/Content/ParkingLevelInfoPanel/";
constexpr const char* kDrift = "DriftLevelsScreen/Content/DriftLevels/";

// The player's map with a number of parking levels unlocked, opened from the mode screen.
void OpenParkingMap(MenuWorld& game, int unlocked) {
    // The number counts completed levels, so it is also the index of the current one: with 12,
    // indices 0 to 11 are completed, 12 is current and 13 onwards are locked. It must be set
    // before the reload to take effect.
    MenuWorld::SetUnlockedParkingLevels(unlocked);
    game.Reload();
    // ASSERT_ macros need a function that returns void, and a failure ends this helper, not the
    // test that called it.
    ASSERT_TRUE(game.ClickOn("MainScreen/Content/DriveButton"));
    ASSERT_TRUE(game.ClickOn("ModeSelectionScreen/Content/ParkingModeButton", 2.0f));
    ASSERT_TRUE(ParkingLevelsScreen::Instance()->isOpen);
}

// Takes the number on the screen, from 1, while LevelUI takes the index, from 0: Level(13) and
// LevelUI(12) mean the same level.
std::string Level(int number) {
    return std::string(kMap) + "ParkingLevel_" + std::to_string(number);
}

ParkingLevelUI& LevelUI(int index) {
    return *ParkingLevelsUIManager::Instance()->levels[index];
}
}  // namespace

TEST(ParkingLevelMap, ANewPlayerHasTheFirstLevelCurrentAndEveryOtherLocked) {
    MenuWorld game;
    ASSERT_TRUE(game.booted);
    OpenParkingMap(game, 0);
    auto& manager = *ParkingLevelsUIManager::Instance();
    // The size is asserted before the loop below indexes up to 99.
    ASSERT_EQ(manager.levels.size(), 100u);
    EXPECT_TRUE(LevelUI(0).isCurrentLevel);
    EXPECT_EQ(game.ScreenImage(std::string(kMap) + "ParkingLevel_1").color(), manager.currentLevelColor);
    // Starts at 1 because index 0 is the current level, which is open from the start.
    for (int i = 1; i < 100; ++i) ASSERT_FALSE(LevelUI(i).levelUnlocked) << i;
    EXPECT_EQ(game.ScreenImage(std::string(kMap) + "ParkingLevel_2").color(), manager.lockedLevelColor);
    // The counter shows completed levels; the current one does not count yet.
    EXPECT_EQ(game.ScreenText("ParkingLevelsScreen/Content/CompletedLevelsText"),
              MenuWorld::Localized("completed") + " 0/100");
    EXPECT_FLOAT_EQ(game.world
                        .Find<engine::ui::ScrollRect>(std::string(menu_testing::kScreens) +
                                                      "ParkingLevelsScreen/Content/ParkingMap")
                        .horizontalNormalizedPosition(),
                    0);
    // A locked level ignores the click.
    ASSERT_TRUE(game.Click(std::string(menu_testing::kScreens) + Level(2)));
    // The click itself is accepted, as the button is there to be hit; what must not happen is the
    // info panel opening.
    EXPECT_FALSE(ParkingLevelSelectUI::Instance()->IsShown());
}

TEST(ParkingLevelMap, CompletedLevelsPayTheirReplayRewardAndTheCurrentOneItsFullReward) {
    MenuWorld game;
    ASSERT_TRUE(game.booted);
    OpenParkingMap(game, 12);
    auto& modes = *GameModeManager::Instance();
    ASSERT_EQ(modes.parkingLevelRewards.size(), 100u);
    // Level 1 is built in at 1000 Money and 50 EXP: replays pay 750 and 50 / 2 - 1.
    EXPECT_EQ(modes.parkingLevelRewards[0], Cost(750, Currency::Money));
    EXPECT_EQ(modes.parkingLevelEXPRewards[0], 24);
    // Index 12 is the current level, not yet completed, so it pays exactly what the remote table
    // says, with no replay cut.
    const auto& remote = RemoteData::Instance().ParkingLevelRewards().at("ParkingLevel_13");
    EXPECT_EQ(modes.parkingLevelRewards[12], *remote.Reward);
    EXPECT_EQ(modes.parkingLevelEXPRewards[12], remote.ExpReward);
    EXPECT_EQ(RemoteData::Instance().ParkingLevelRewards().at("ParkingLevel_1").Reward,
              Cost(1000, Currency::Money))
        << "the remote table is not changed";
    EXPECT_TRUE(LevelUI(12).isCurrentLevel);
    // A completed level is unlocked but must not be marked as current as well.
    for (int i = 0; i < 12; ++i) ASSERT_TRUE(LevelUI(i).levelUnlocked && !LevelUI(i).isCurrentLevel) << i;
    EXPECT_FALSE(LevelUI(13).levelUnlocked);

    // The first level's panel offers its replay; its play button starts it on its map.
    ASSERT_TRUE(game.ClickOn(Level(1), 0.5f));
    auto& panel = *ParkingLevelSelectUI::Instance();
    ASSERT_TRUE(panel.IsShown());
    // The panel has to show the reduced replay reward, not the 1000 Money and 50 EXP of the remote
    // table.
    EXPECT_EQ(game.ScreenText(std::string(kPanel) + "RewardAmountText"), "750");
    EXPECT_EQ(game.ScreenText(std::string(kPanel) + "ExpRewardText"), "24");
    EXPECT_EQ(game.ScreenText(std::string(kPanel) + "MapNameText"), MenuWorld::Localized("city"));
    ASSERT_TRUE(game.Click(std::string(menu_testing::kScreens) + kPanel + "ParkingLevelPlayButton"));
    // Play writes the chosen level into GameModeManager at once, so these fields are checked
    // straight after the click, before the map has loaded.
    EXPECT_EQ(modes.gameMode, GameMode::PARKING);
    EXPECT_EQ(modes.levelIndex, 0);
    EXPECT_EQ(modes.map, Map::CITY);
    EXPECT_EQ(modes.levelReward, Cost(750, Currency::Money));
    EXPECT_EQ(modes.levelExpReward, 24);
    // The scene changes only after some frames, so the world runs until the city is active and the
    // test fails if that takes more than 60 s.
    ASSERT_TRUE(
        game.world.RunUntil([] { return engine::SceneManager::GetActiveScene().name() == "Map_City"; }, 60));
}

TEST(ParkingLevelMap, ReplayExperienceIsNeverBelowZero) {
    MenuWorld game;
    ASSERT_TRUE(game.booted);
    // The table is changed before the map is opened, since the reload in OpenParkingMap works out
    // the replay rewards from it. With 5 levels completed, both changed levels count as replays.
    RemoteData::Instance().ParkingLevelRewards().Set(
        "ParkingLevel_1", RemoteData::LevelRewardData(Cost(10, Currency::Gold), 2));
    RemoteData::Instance().ParkingLevelRewards().Set(
        "ParkingLevel_2", RemoteData::LevelRewardData(Cost(10, Currency::Gold), 0));
    OpenParkingMap(game, 5);
    auto& modes = *GameModeManager::Instance();
    EXPECT_EQ(modes.parkingLevelEXPRewards[0], 0);                     // 2 / 2 - 1
    // The experience cut is not the same for each level: 1 is taken off for level 1 and 2 for
    // level 2, after halving.
    EXPECT_EQ(modes.parkingLevelEXPRewards[1], 0);                     // 0 / 2 - 2, held at 0
    EXPECT_EQ(modes.parkingLevelRewards[0], Cost(8, Currency::Gold));  // 7.5 rounded up
}

TEST(ParkingLevelMap, WithEveryLevelReachedTheLastIsCurrentAndItsPanelOpensToTheLeft) {
    MenuWorld game;
    ASSERT_TRUE(game.booted);
    // 99 completed levels make index 99, the hundredth, the current one, so there is no locked
    // level left.
    OpenParkingMap(game, 99);
    EXPECT_TRUE(LevelUI(99).isCurrentLevel);
    auto& panel = *ParkingLevelSelectUI::Instance();
    // The panel opens to the right of a level up to index 97 and to the left for the last two,
    // which lie at the right end of the map.
    EXPECT_LT(panel.PanelOffset(99).x, 0);
    EXPECT_LT(panel.PanelOffset(98).x, 0);
    EXPECT_GT(panel.PanelOffset(97).x, 0);
    ASSERT_TRUE(game.ClickOn(Level(100), 0.5f));
    // Both positions are anchored under the same map content, so their x values can be compared
    // directly.
    const float button = engine::ui::RectTransform::Of(LevelUI(99).gameObject()).anchoredPosition().x;
    EXPECT_LT(engine::ui::RectTransform::Of(panel.gameObject()).anchoredPosition().x, button);
    // The map scrolled to its right end.
    game.world.RunFor(2.0f);
    // Position 0 is the left end of the map and 1 the right end. The same view is read again after
    // the screen has closed.
    auto& view = *ParkingLevelsScreen::Instance()->mapEnsureVisible;
    EXPECT_FLOAT_EQ(view.scrollRect->horizontalNormalizedPosition(), 1);
    // After the screen has closed, the map is back at its left end.
    ASSERT_TRUE(game.ClickAndWait("Canvas/BackButton"));
    EXPECT_FLOAT_EQ(view.scrollRect->horizontalNormalizedPosition(), 0);
}

TEST(ParkingLevelMap, CentringTakesAShareOfTheTimeByHowFarTheLevelIs) {
    MenuWorld game;
    ASSERT_TRUE(game.booted);
    OpenParkingMap(game, 0);
    auto& view = *ParkingLevelsScreen::Instance()->mapEnsureVisible;
    // The expected positions fit (index - 3) / 92, held between 0 and 1: index 50 gives 47 / 92,
    // about 0.51, and index 96 would give 93 / 92 and is held at 1.
    EXPECT_NEAR(view.TargetPosition(50), 47.0f / 92.0f, 1e-4);
    // The full 1.5 s are for the last index, 99; index 50 takes 50 / 99 of it, about 0.76 s, and
    // index 0 no time at all.
    EXPECT_NEAR(view.Duration(50), 50.0f / 99.0f * 1.5f, 1e-4);
    EXPECT_FLOAT_EQ(view.TargetPosition(3), 0);
    EXPECT_FLOAT_EQ(view.TargetPosition(96), 1);
    EXPECT_FLOAT_EQ(view.Duration(0), 0);
    EXPECT_FLOAT_EQ(view.Duration(99), 1.5f);
}

TEST(ParkingLevelMap, ARoadBetweenTwoMountainLevelsTakesTheMountainColour) {
    MenuWorld game;
    ASSERT_TRUE(game.booted);
    OpenParkingMap(game, 99);
    auto& manager = *ParkingLevelsUIManager::Instance();
    int checked = 0;
    for (int i = 2; i < 100; ++i) {
        ParkingLevelUI& level = LevelUI(i);
        // The road is asserted first because its colour is read through this reference below.
        ASSERT_TRUE(level.roadBeforeThisLevel) << i;
        // A road joins a level to the one before it, and counts as a mountain road only if both
        // ends lie on the mountain map. One mountain end is not enough.
        const bool mountains = LevelUI(i - 1).map == Map::MOUNTAIN && level.map == Map::MOUNTAIN;
        EXPECT_EQ(level.IsRoadBetweenMountainLevels(), mountains) << i;
        if (!mountains) {
            EXPECT_NE(level.roadBeforeThisLevel->color(), manager.mountainRoadColor) << i;
            ++checked;
        }
    }
    // Makes sure the loop met at least one road outside the mountains, as otherwise the colour
    // check would pass without having run.
    EXPECT_GT(checked, 0);
}

TEST(DriftLevelList, UnlockedLevelsStartOnTheirMapAndLockedOnesTakeNoClick) {
    MenuWorld game;
    ASSERT_TRUE(game.booted);
    // With two levels completed, DriftLevel_3 at index 2 is the current one and can be played, and
    // DriftLevel_4 is the first locked one.
    MenuWorld::SetUnlockedDriftLevels(2);
    game.Reload();
    // A second load of the menu leaves one map per level.
    game.Reload();
    ASSERT_TRUE(game.ClickOn("MainScreen/Content/DriveButton"));
    ASSERT_TRUE(game.ClickOn("ModeSelectionScreen/Content/DriftModeButton"));
    auto& modes = *GameModeManager::Instance();
    // The menu has been loaded more than once by now. Lists that were added to instead of rebuilt
    // would hold more than 20 entries.
    ASSERT_EQ(modes.driftLevelMaps.size(), 20u);
    ASSERT_EQ(modes.driftLevelRewards.size(), 20u);
    const auto& remote = RemoteData::Instance().DriftLevelRewards().at("DriftLevel_3");
    EXPECT_EQ(modes.driftLevelRewards[2], *remote.Reward) << "drift replays pay in full";
    EXPECT_EQ(game.ScreenText(std::string(kDrift) + "DriftLevel_3/LevelNumText"), "3");
    EXPECT_EQ(game.ScreenText(std::string(kDrift) + "DriftLevel_3/EXPRewardText"),
              std::to_string(remote.ExpReward));
    EXPECT_NE(
        engine::GameObject::Find(std::string(menu_testing::kScreens) + kDrift + "DriftLevel_4/LockIcon"),
        nullptr)
        << "a locked level shows its lock";
    // Unlike on the parking map, a locked drift level refuses the click itself, so Click returns
    // false.
    EXPECT_FALSE(game.Click(std::string(menu_testing::kScreens) + kDrift + "DriftLevel_4"));

    // There is no info panel in between: the click on the row sets the level and starts it.
    ASSERT_TRUE(game.Click(std::string(menu_testing::kScreens) + kDrift + "DriftLevel_3"));
    EXPECT_EQ(modes.gameMode, GameMode::DRIFT);
    EXPECT_EQ(modes.levelIndex, 2);
    // The map comes from the list, and the wait below expects index 2 to load the race track.
    EXPECT_EQ(modes.map, modes.driftLevelMaps[2]);
    EXPECT_EQ(modes.levelReward, remote.Reward);
    EXPECT_EQ(modes.levelExpReward, remote.ExpReward);
    ASSERT_TRUE(game.world.RunUntil(
        [] { return engine::SceneManager::GetActiveScene().name() == "Map_RaceTrack"; }, 60));
}
