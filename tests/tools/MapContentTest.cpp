/*
 * Holds the generated maps to what driving on them needs: committed files that match the
 * generator, starting points, borders, traffic lanes and road slopes. The EveryMap tests run once
 * for each index given to INSTANTIATE_TEST_SUITE_P and share one list of maps, while the MapModel
 * tests build a single map and put known questions to it. Both rely on the map's own queries, such
 * as OnRoad, Blocked and ClearPath, so when both groups fail, look at the queries first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "MapContent.h"
#include "MapDesigns.h"
#include "engine/platform/Files.h"

namespace {

const std::filesystem::path kResources = std::filesystem::path(CURBSIDE_CONTENT_DIR) / "Resources";

TEST(MapContent, TheCommittedMapsAreWhatTheGeneratorWritesTwiceOver) {
    const auto files = mapgen::GenerateMapContent();
    const auto again = mapgen::GenerateMapContent();
    ASSERT_EQ(files.size(), again.size());
    // Only the keys matter: they are the paths that the stale check below looks up.
    std::map<std::filesystem::path, bool> generated;
    for (size_t i = 0; i < files.size(); ++i) {
        EXPECT_TRUE(files[i].bytes == again[i].bytes) << files[i].path << " differs between two runs";
        generated[kResources / files[i].path] = true;
        auto bytes = engine::Files::ReadAll(kResources / files[i].path);
        ASSERT_TRUE(bytes) << files[i].path << " is not committed; run curbside-mapgen";
        EXPECT_TRUE(*bytes == files[i].bytes) << files[i].path << " differs; run curbside-mapgen";
    }
    // Only the top level of each folder is listed, so a subfolder would itself be looked up as an
    // entry.
    for (const auto& folder : mapgen::GeneratedFolders())
        for (const auto& entry : std::filesystem::directory_iterator(kResources / folder))
            EXPECT_TRUE(generated.count(entry.path())) << entry.path() << " is stale";
}

// What a car needs of each map: somewhere to start that is on a road and free, a border round it
// all, and traffic that can drive its lanes.
class EveryMap : public ::testing::TestWithParam<int> {
protected:
    // Built on first use and kept until the program ends, so the reference each test holds stays
    // valid and the maps are generated once for all the EveryMap tests.
    static const std::vector<mapgen::MapModel>& Maps() {
        static const std::vector<mapgen::MapModel> maps = mapgen::AllMaps();
        return maps;
    }
    // The parameter is used as an index without a range check, so it must stay below the number of
    // maps.
    const mapgen::MapModel& map = Maps()[static_cast<size_t>(GetParam())];
};

TEST_P(EveryMap, StartsACarOnAFreeRoadInsideTheArea) {
    ASSERT_FALSE(map.freeDriveSpawnPoints.empty());
    ASSERT_GE(map.multiplayerSpawnPoints.size(), 12u);
    for (const auto* list : {&map.freeDriveSpawnPoints, &map.multiplayerSpawnPoints})
        for (const auto& p : *list) {
            // A car-sized box, 2.2 wide, 1.5 high and 4.8 long, turned the way the point faces.
            const mapgen::Box car{"car", p.position, {2.2f, 1.5f, 4.8f}, p.yaw};
            EXPECT_TRUE(map.Inside(p.position, 10)) << map.name << " " << p.position.x << "," << p.position.z;
            EXPECT_TRUE(map.OnRoad(p.position, 1)) << map.name << " " << p.position.x << "," << p.position.z;
            EXPECT_FALSE(map.Blocked(car)) << map.name << " " << p.position.x << "," << p.position.z;
            EXPECT_NEAR(p.position.y, map.SurfaceHeight(p.position.x, p.position.z), 0.01f);
        }
    // Multiplayer points are far enough apart that a car on one never blocks the next.
    const auto& mp = map.multiplayerSpawnPoints;
    // Each pair is measured once. The car box above is about 5.28 from corner to corner, so two of
    // them more than 5.5 apart cannot touch, whichever way they face.
    for (size_t i = 0; i < mp.size(); ++i)
        for (size_t k = i + 1; k < mp.size(); ++k)
            EXPECT_GT(std::hypot(mp[i].position.x - mp[k].position.x, mp[i].position.z - mp[k].position.z),
                      5.5f)
                << map.name << " points " << i << " and " << k;
}

TEST_P(EveryMap, IsClosedByBorderTriggersStandingOnTheGround) {
    ASSERT_EQ(map.borders.size(), 4u);
    // The area's corners are two-dimensional: their y is the world's z.
    const float midX = (map.areaMin.x + map.areaMax.x) / 2, midZ = (map.areaMin.y + map.areaMax.y) / 2;
    // One point lies 3 beyond the middle of each side: an area from -100 to 100 in x gives -103
    // and 103. Each must be inside some border.
    const mapgen::Vector3 outside[] = {{map.areaMin.x - 3, 1, midZ},
                                       {map.areaMax.x + 3, 1, midZ},
                                       {midX, 1, map.areaMin.y - 3},
                                       {midX, 1, map.areaMax.y + 3}};
    for (const auto& p : outside) {
        bool crossed = false;
        for (const auto& b : map.borders) crossed = crossed || mapgen::Contains(b, p);
        EXPECT_TRUE(crossed) << map.name << " " << p.x << "," << p.z;
        // The ground goes on under the border, so a car reaches it on its wheels.
        const auto& g = map.ground;
        EXPECT_GE(p.x, g.originX);
        EXPECT_LE(p.x, g.originX + g.cellSize * static_cast<float>(g.cellsX));
        EXPECT_GE(p.z, g.originZ);
        EXPECT_LE(p.z, g.originZ + g.cellSize * static_cast<float>(g.cellsZ));
    }
    for (const auto& b : map.borders) EXPECT_FALSE(map.Inside(b.center)) << b.name;
}

TEST_P(EveryMap, HasTheParentsForLevelsEventsAndPickups) {
    for (const char* parent : {"ParkingLevels", "DriftLevels", "TimeEventLevels", "ParkourEventLevels",
                               "CheckpointEventLevels", "EventAreas", "SpeedCheckAreas", "MysteryRewards"})
        EXPECT_NE(std::find(map.parents.begin(), map.parents.end(), parent), map.parents.end()) << parent;
}

TEST_P(EveryMap, TrafficLanesRunClearOnRoadsAndOpenLanesEndInATurnerFacingTheirOpposite) {
    if (map.name == "Map_RaceTrack") {
        EXPECT_TRUE(map.lanes.empty());
        EXPECT_TRUE(map.turners.empty());
        return;
    }
    ASSERT_FALSE(map.lanes.empty());
    for (const auto& lane : map.lanes) {
        const size_t n = lane.points.size();
        // A loop has a leg from its last point back to the first and an open lane has not: four
        // points make four legs, the last from 3 to 0, or three.
        for (size_t i = 0; i + (lane.loop ? 0 : 1) < n; ++i) {
            const auto& a = lane.points[i];
            const auto& b = lane.points[(i + 1) % n];
            EXPECT_TRUE(map.ClearPath(a, b, 1.2f)) << lane.name << " leg " << i;
            EXPECT_TRUE(map.OnRoad(a, 1)) << lane.name << " point " << i;
        }
        if (lane.loop) continue;
        // The number is an index into the lanes further down, so a negative one has to stop the
        // test here.
        ASSERT_GE(lane.opposite, 0) << lane.name;
        const auto& end = lane.points.back();
        EXPECT_NE(map.TurnerAt(end + mapgen::Vector3{0, 1, 0}), nullptr)
            << lane.name << " ends without a turner";
        // The opposite lane starts where this one ends.
        const auto& start = map.lanes[static_cast<size_t>(lane.opposite)].points.front();
        EXPECT_LT(std::hypot(end.x - start.x, end.z - start.z), 10.0f) << lane.name;
    }
    // A turner stands only over the end of the lane it turns round: anywhere else it would turn
    // passing traffic round.
    for (const auto& lane : map.lanes) {
        // Once a lane has entered a turner it may not come out: points outside, outside, inside,
        // inside pass, while outside, inside, outside fails at the third. A loop may not touch a
        // turner at all.
        bool inside = false;
        for (size_t i = 0; i < lane.points.size(); ++i) {
            const bool here = map.TurnerAt(lane.points[i] + mapgen::Vector3{0, 1, 0}) != nullptr;
            EXPECT_TRUE(!inside || here) << lane.name << " leaves a turner at " << i;
            inside = inside || here;
            EXPECT_TRUE(!here || !lane.loop) << lane.name << " point " << i;
        }
    }
}

// The values pick maps by index; a further map in AllMaps is covered only once its index is added
// here.
INSTANTIATE_TEST_SUITE_P(, EveryMap, ::testing::Values(0, 1, 2));

TEST(MapModel, AnswersWhereACarFitsAndWhereItCanGo) {
    const auto city = mapgen::CityMap();
    const auto& building = city.buildings.front();
    EXPECT_TRUE(city.Blocked({"car", building.center, {2, 1, 4}, 0}));
    // Across a block through its buildings, and along the street beside it.
    EXPECT_FALSE(city.ClearPath({-300, 0, building.center.z}, {300, 0, building.center.z}, 1));
    EXPECT_TRUE(city.ClearPath({-250, 0, 0}, {250, 0, 0}, 1));
    EXPECT_FALSE(city.ClearPath({0, 0, 0}, {400, 0, 0}, 1));  // out of the area
    EXPECT_TRUE(city.OnRoad({0, 0, 0}));
    EXPECT_FALSE(city.OnRoad({building.center.x, 0, building.center.z}));
}

TEST(MapModel, TheMountainRoadClimbsWithinAGradeACarDrivesAndStaysOnTopOfTheGround) {
    const auto mountain = mapgen::MountainMap();
    const auto& road = mountain.roads.front().centre;
    float climb = 0;
    for (size_t i = 1; i < road.size(); ++i) {
        const float run = std::hypot(road[i].x - road[i - 1].x, road[i].z - road[i - 1].z);
        // A slope of 0.07 is 7 up or down for 100 along the ground. Two points at one spot would
        // divide by zero and fail as well.
        EXPECT_LE(std::abs(road[i].y - road[i - 1].y) / run, 0.07f) << "at " << i;
        // Descents count as negative, so the sum is the height gained from the first point to the
        // last, not the total of the climbs.
        climb += road[i].y - road[i - 1].y;
        // The ground under the road stays below its surface.
        EXPECT_LT(mountain.ground.HeightAt(road[i].x, road[i].z), road[i].y) << "at " << i;
    }
    EXPECT_GT(climb, 30.0f);
}

TEST(ParkingLevelMaps, OneMapForEachOfTheHundredLevelsStartingInTheCity) {
    const auto maps = mapgen::ParkingLevelMaps();
    ASSERT_EQ(maps.size(), 100u);
    EXPECT_EQ(maps.front(), "CITY");
    for (const auto& m : maps) EXPECT_TRUE(m == "CITY" || m == "MOUNTAIN" || m == "RACETRACK") << m;
}

}  // namespace
