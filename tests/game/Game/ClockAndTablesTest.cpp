/*
 * Checks the clock text, the bounds of the level tables and the choice of the next scene, mostly
 * by comparing one call's result with a fixed value. The table tests fill a GameModeManager by
 * hand in an empty world, while the parking maps are loaded from their own data.
 */
#include <gtest/gtest.h>

#include "Game/ClockText.h"
#include "SystemsAndManagers/GameModeManager.h"
#include "SystemsAndManagers/InGameManager.h"
#include "engine/testing/TestWorld.h"

namespace {
struct Clock {
    float seconds;
    const char* text;
};
class ClockTexts : public ::testing::TestWithParam<Clock> {};
}  // namespace

TEST_P(ClockTexts, RoundToWholeSecondsAwayFromZeroWithTwoDigitsEach) {
    EXPECT_EQ(ClockText(GetParam().seconds), GetParam().text);
}

// A rounded minute carries over: 59.7 becomes 60 and reads 01:00. Halves go up, so 9.5 gives 00:10
// but 9.4 gives 00:09. Negative time reads as zero, and minutes may take three digits, as 6000 /
// 60 = 100.
INSTANTIATE_TEST_SUITE_P(, ClockTexts,
                         ::testing::Values(Clock{65.2f, "01:05"}, Clock{59.7f, "01:00"}, Clock{9.5f, "00:10"},
                                           Clock{9.4f, "00:09"}, Clock{9.7f, "00:10"}, Clock{125, "02:05"},
                                           Clock{600, "10:00"}, Clock{0, "00:00"}, Clock{-3, "00:00"},
                                           Clock{6000, "100:00"}));

TEST(GameModeManager, ReadsOfALevelTableBeyondItsLengthRaiseAnErrorNamingTheTable) {
    engine::testing::TestWorld world;
    auto& holder = world.scene().CreateObject("GameModeManager").AddComponent<GameModeManager>();
    holder.parkingLevelRewards = {Cost(100, Currency::Money), Cost(5, Currency::Gold)};
    holder.driftLevelMaps = {GameModeManager::Map::MOUNTAIN};
    EXPECT_EQ(holder.GetParkingLevelRewardAt(1).price, 5);
    EXPECT_EQ(holder.GetDriftLevelMapAt(0), GameModeManager::Map::MOUNTAIN);
    try {
        // The table holds two rewards, so index 2 is the first one past its end.
        holder.GetParkingLevelRewardAt(2);
        FAIL() << "no error";
    } catch (const GameModeManager::LevelTableError& e) {
        // The message gives the index asked for, then the table's length.
        EXPECT_STREQ(e.what(), "GameModeManager.parkingLevelRewards: index 2 of 2");
    }
    EXPECT_THROW(holder.GetDriftLevelMapAt(-1), GameModeManager::LevelTableError);
    // This table was never filled, so even index 0 is out of range.
    EXPECT_THROW(holder.GetDriftLevelEXPRewardAt(0), GameModeManager::LevelTableError);
}

TEST(GameModeManager, TheParkingLevelMapsComeFromTheirDataWithOneMapForEachLevel) {
    engine::testing::TestWorld world;
    const auto maps = GameModeManager::LoadParkingLevelMaps();
    ASSERT_EQ(maps.size(), 100u);
    EXPECT_EQ(maps.front(), GameModeManager::Map::CITY);
    // Indexes start at zero, so this is the map of level 5.
    EXPECT_EQ(maps[4], GameModeManager::Map::MOUNTAIN);
    EXPECT_EQ(maps[9], GameModeManager::Map::RACETRACK);
}

TEST(InGameManager, TheNextSceneOfAMapIsItsSceneAndOfAnythingElseTheMainMenu) {
    EXPECT_EQ(InGameManager::GetNextSceneName(0), "Map_City");
    EXPECT_EQ(InGameManager::GetNextSceneName(1), "Map_Mountain");
    EXPECT_EQ(InGameManager::GetNextSceneName(2), "Map_RaceTrack");
    EXPECT_EQ(InGameManager::GetNextSceneName(3), "MainMenu");
    EXPECT_EQ(InGameManager::GetNextSceneName(-1), "MainMenu");
}
