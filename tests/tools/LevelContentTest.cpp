/*
 * Checks the parking and drift levels against the maps they are played on, using CheckParkingLevel
 * and CheckDriftLevel, whose list of problems is empty for a good level. Further tests compare
 * neighbouring levels to see that they get harder, and break good levels on purpose to see that
 * the checks notice.
 */
#include <gtest/gtest.h>

#include "LevelDesigns.h"
#include "MapDesigns.h"

namespace {

std::string Joined(const std::vector<std::string>& problems) {
    std::string out;
    for (const auto& p : problems) out += p + "\n";
    return out;
}

TEST(LevelContent, EveryParkingLevelIsPlayableOnTheMapItIsPlayedOn) {
    const auto levels = mapgen::ParkingLevels();
    ASSERT_EQ(levels.size(), static_cast<size_t>(mapgen::kParkingLevelCount));
    const auto maps = mapgen::ParkingLevelMaps();
    for (const auto& level : levels) {
        // Level numbers start at 1 and the map list at 0, so level 1 is compared with maps[0].
        EXPECT_EQ(level.map, maps[static_cast<size_t>(level.levelNumber - 1)]);
        const auto problems = mapgen::CheckParkingLevel(level, mapgen::MapNamed(level.map));
        EXPECT_TRUE(problems.empty()) << Joined(problems);
    }
}

TEST(LevelContent, EveryDriftLevelIsPlayableOnItsMap) {
    const auto levels = mapgen::DriftLevels();
    ASSERT_EQ(levels.size(), static_cast<size_t>(mapgen::kDriftLevelCount));
    for (const auto& level : levels) {
        const auto problems = mapgen::CheckDriftLevel(level, mapgen::MapNamed(level.map));
        EXPECT_TRUE(problems.empty()) << Joined(problems);
    }
}

TEST(LevelContent, LaterLevelsAreNeverEasier) {
    const auto parking = mapgen::ParkingLevels();
    for (size_t i = 1; i < parking.size(); ++i) {
        // Each level is held against the one before it. Equal difficulty and equal bay width are
        // allowed, so levels may get harder in steps; the drift score goals further down must
        // strictly rise.
        const auto &before = parking[i - 1], &now = parking[i];
        EXPECT_GE(now.difficulty, before.difficulty) << now.levelNumber;
        EXPECT_LE(now.bays.front().width, before.bays.front().width) << now.levelNumber;
    }
    EXPECT_EQ(parking.front().bays.size(), 1u);
    EXPECT_TRUE(parking.front().cones.empty());
    EXPECT_EQ(parking.back().bays.size(), 3u);
    EXPECT_FALSE(parking.back().cones.empty());
    const auto drift = mapgen::DriftLevels();
    for (size_t i = 1; i < drift.size(); ++i) {
        EXPECT_GT(drift[i].scoreGoal, drift[i - 1].scoreGoal) << drift[i].levelNumber;
        // The goal asks for a growing share of the time spent drifting.
        EXPECT_GE(static_cast<float>(drift[i].scoreGoal) / static_cast<float>(drift[i].time),
                  static_cast<float>(drift[i - 1].scoreGoal) / static_cast<float>(drift[i - 1].time))
            << drift[i].levelNumber;
    }
}

// The checks themselves: a level broken in each way the checks know is reported.
TEST(LevelContent, TheChecksCatchABayOnABuildingOutsideTheMapOrBehindACone) {
    const auto& city = mapgen::MapNamed("CITY");
    const mapgen::ParkingLevelModel good = mapgen::ParkingLevels().front();
    // The unbroken level has to pass first; otherwise the four broken copies could all be reported
    // for something they share.
    ASSERT_TRUE(mapgen::CheckParkingLevel(good, city).empty());

    auto onBuilding = good;
    onBuilding.bays[0].center = city.buildings.front().center;
    auto outside = good;
    outside.bays[0].center = {1000, 0, 0};
    auto blocked = good;
    // The cone stands halfway between the start and the bay: a start at z 0 and a bay at z 20
    // would put it at z 10.
    blocked.cones.push_back(
        {"Cone", (good.spawn.position + good.bays[0].center) * 0.5f, {0.4f, 0.7f, 0.4f}, 0});
    auto tooSmall = good;
    tooSmall.bays[0].width = 2.0f;
    for (const auto* broken : {&onBuilding, &outside, &blocked, &tooSmall})
        EXPECT_FALSE(mapgen::CheckParkingLevel(*broken, city).empty());

    auto finishOff = mapgen::DriftLevels().front();
    // Only the finish is moved, 1000 along z; the rest is the first real drift level.
    finishOff.finish.center = {0, 2, 1000};
    EXPECT_FALSE(mapgen::CheckDriftLevel(finishOff, mapgen::MapNamed("RACETRACK")).empty());
}

}  // namespace
