/*
 * Runs the event levels, areas, speed checks and pickups made by mapgen through its course checks
 * and the maps' road queries. The first and third tests expect the real content to pass; the
 * second feeds hand-made broken courses to CheckEventCourse, to show that an empty problem list
 * means something.
 */
#include <gtest/gtest.h>

#include <set>

#include "EventContent.h"
#include "EventDesigns.h"
#include "LevelDesigns.h"
#include "MapDesigns.h"

namespace {

TEST(EventContent, EveryKindHasFiveLevelsPlayableOnTheCityAndTheMountain) {
    const auto levels = mapgen::EventLevels();
    for (const auto& kind : mapgen::kEventKinds) {
        // A set, so the order of the levels does not matter, while a missing number or one outside
        // 1 to 5 fails.
        std::set<int> numbers;
        for (const auto& level : levels)
            if (level.kind == kind) numbers.insert(level.levelNumber);
        EXPECT_EQ(numbers, (std::set<int>{1, 2, 3, 4, 5})) << kind;
    }
    for (const auto& level : levels) {
        ASSERT_EQ(level.courses.size(), 2u) << level.Id();
        for (const auto& course : level.courses) {
            // Courses and MapNamed use different names for a map; a course with a name other than
            // Map_City is checked against the mountain.
            const auto& map = mapgen::MapNamed(course.map == "Map_City" ? "CITY" : "MOUNTAIN");
            EXPECT_EQ(mapgen::CheckEventCourse(level.Id(), course, map), std::vector<std::string>{});
        }
    }
}

TEST(EventContent, TheChecksCatchACourseThroughABuildingOrWithACheckpointRaceLegTooLong) {
    const auto& city = mapgen::MapNamed("CITY");
    mapgen::EventCourse through;
    through.way = {{0, 0.05f, -60}, {60, 0.05f, -60}};  // across the block east of the street
    // Yaw 90 faces along +x, the way this course runs; the one below runs along +z and has yaw 0.
    through.start = {through.way[0], 90};
    through.gates = {{{through.way[1], 90}, 14}, {{through.way[1], 90}, 14}};
    through.time = 30;
    EXPECT_FALSE(mapgen::CheckEventCourse("TimeEvent_9", through, city).empty());
    mapgen::EventCourse longLeg;
    longLeg.way = {{0, 0.05f, -100}, {0, 0.05f, 0}, {0, 0.05f, 100}};
    longLeg.start = {longLeg.way[0], 0};
    longLeg.gates = {{{longLeg.way[1], 0}, 14}, {{longLeg.way[2], 0}, 14}};
    longLeg.time = 30;
    // The same two legs of 100 pass as a time event and fail as a checkpoint event, so the kind
    // named in the id decides which limits apply. Passing here shows that nothing else is wrong
    // with the course.
    EXPECT_EQ(mapgen::CheckEventCourse("TimeEvent_9", longLeg, city), std::vector<std::string>{});
    EXPECT_FALSE(mapgen::CheckEventCourse("CheckpointEvent_9", longLeg, city).empty());
}

TEST(EventContent, TheCityAndTheMountainHaveEveryKindOfAreaAndTenPickupsOnTheirRoads) {
    for (const auto& map : mapgen::AllMaps()) {
        const auto areas = mapgen::EventAreas(map);
        const auto checks = mapgen::SpeedChecks(map);
        const auto pickups = mapgen::MysteryRewards(map);
        // The race track takes no part in events and must have none of the three.
        if (map.name == "Map_RaceTrack") {
            EXPECT_TRUE(areas.empty() && checks.empty() && pickups.empty());
            continue;
        }
        std::set<std::string> kinds;
        for (const auto& a : areas) kinds.insert(a.kind);
        EXPECT_EQ(kinds, (std::set<std::string>{"TimeEvent", "ParkourEvent", "CheckpointEvent"})) << map.name;
        EXPECT_FALSE(checks.empty()) << map.name;
        EXPECT_GE(pickups.size(), 10u) << map.name;
        for (const auto* list : {&areas, &checks})
            for (const auto& a : *list) {
                EXPECT_TRUE(map.OnRoad(a.pose.position, 1)) << a.name;
                // No car starts its drive inside an area.
                for (const auto& spawn : map.freeDriveSpawnPoints)
                    EXPECT_GT(std::hypot(spawn.position.x - a.pose.position.x,
                                         spawn.position.z - a.pose.position.z),
                              15)
                        << a.name;
            }
        // As for the areas, distance is measured over x and z, so a difference in height does not
        // count.
        for (const auto& p : pickups) {
            EXPECT_TRUE(map.OnRoad(p.position, 1)) << p.name;
            for (const auto& spawn : map.freeDriveSpawnPoints)
                EXPECT_GT(std::hypot(spawn.position.x - p.position.x, spawn.position.z - p.position.z), 15)
                    << p.name;
        }
        for (const auto& c : checks) EXPECT_GT(c.requiredSpeed, 0) << c.name;
    }
}

}  // namespace
