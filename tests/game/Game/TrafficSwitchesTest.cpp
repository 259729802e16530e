/*
 * Checks the switches that open and close the traffic. One component stops the spawner and hides
 * the parent object of its cars, depending on the map and on the saved traffic setting; the other
 * shows or hides a single content object and logs an error when it has none. The fixture puts the
 * map, the setting and the parent of the cars in place before it adds the component under test,
 * then steps the world once so that it starts with them.
 */
#include <gtest/gtest.h>

#include "Core/SceneDeterminer.h"
#include "Game/SetTrafficSpawnerParent.h"
#include "Game/TrafficManager.h"
#include "SystemsAndManagers/GameModeManager.h"
#include "engine/core/Engine.h"
#include "engine/kits/TrafficSpawner.h"
#include "engine/testing/TestWorld.h"
#include "game/SystemsAndManagers/PlayerRecordFixture.h"

using Map = GameModeManager::Map;

namespace {
struct TrafficScene {
    engine::testing::TestWorld world;
    std::shared_ptr<SaveSystemDataArchitecture::PlayerData> data = GivePlayerRecord(world.scene());
    GameModeManager& modes = world.scene().CreateObject("GameModeManager").AddComponent<GameModeManager>();
    engine::GameObject& spawnerObject = world.scene().CreateObject("TrafficSpawner");
    engine::TrafficSpawner& spawner = spawnerObject.AddComponent<engine::TrafficSpawner>();
    engine::GameObject& cars = world.scene().CreateObject("TrafficCars");
    SetTrafficSpawnerParent* parent = nullptr;

    explicit TrafficScene(Map map, bool trafficOn) {
        modes.map = map;
        data->SettingsData()->SetTrafficOn(trafficOn);
        spawner.trafficCarsParent = &cars.transform();
        // Added to the spawner's own object, and last, so that the spawner already has its cars'
        // parent when this component looks for it.
        parent = &spawnerObject.AddComponent<SetTrafficSpawnerParent>();
        world.Step();
    }
    // All three must hold together: visible cars with a stopped spawner, or a running spawner with
    // hidden cars, count as not running.
    bool Running() const { return cars.activeSelf() && spawner.enabled() && spawner.isRunning(); }
};
}  // namespace

TEST(SetTrafficSpawnerParent, ClosingStopsTheSpawnerAndHidesItsCarsExceptOnTheRaceTrack) {
    {
        // The inner block destroys this world before the race track's is built, so the singletons
        // of the two scenes never exist side by side.
        TrafficScene city(Map::CITY, true);
        EXPECT_EQ(city.parent->trafficCarsParent.get(), &city.cars);
        city.parent->CloseTraffic();
        EXPECT_FALSE(city.cars.activeSelf());
        EXPECT_FALSE(city.spawner.enabled());
        EXPECT_FALSE(city.spawner.isRunning());
        city.parent->OpenTraffic();
        EXPECT_TRUE(city.Running());
    }

    TrafficScene track(Map::RACETRACK, true);
    track.parent->CloseTraffic();
    EXPECT_TRUE(track.Running());
}

TEST(SetTrafficSpawnerParent, OpeningWithTheTrafficSettingOffLeavesTheTrafficClosed) {
    TrafficScene s(Map::CITY, true);
    s.parent->CloseTraffic();
    // The setting was on when the scene started and changes only after the closing, so opening has
    // to read it at the time of the call and not keep the value from the start.
    s.data->SettingsData()->SetTrafficOn(false);
    s.parent->OpenTraffic();
    EXPECT_FALSE(s.cars.activeSelf());
    EXPECT_FALSE(s.spawner.isRunning());
}

TEST(SetTrafficSpawnerParent, TheFirstToWakeIsTheInstance) {
    TrafficScene s(Map::CITY, true);
    auto& second = s.world.scene().CreateObject("Other").AddComponent<SetTrafficSpawnerParent>();
    // The step gives the second component its chance to wake and take over the instance.
    s.world.Step();
    EXPECT_EQ(SetTrafficSpawnerParent::Instance(), s.parent);
    EXPECT_NE(SetTrafficSpawnerParent::Instance(), &second);
}

TEST(TrafficManager, HidesAndShowsTheTrafficContentAndReportsAMissingOne) {
    engine::testing::TestWorld world;
    auto& modes = world.scene().CreateObject("GameModeManager").AddComponent<GameModeManager>();
    // The mode and the scene type are set because the error text checked at the end contains both.
    // The map is left at its default, which the text shows as CITY.
    modes.gameMode = GameModeManager::GameMode::MULTIPLAYER;
    SceneDeterminer::SetSceneType(SceneType::Game);
    auto& content = world.scene().CreateObject("Traffic");
    auto& traffic = world.scene().CreateObject("TrafficManager").AddComponent<TrafficManager>();
    traffic.content = &content;
    traffic.CloseTrafficSystem();
    EXPECT_FALSE(content.activeSelf());
    traffic.OpenTrafficSystem();
    EXPECT_TRUE(content.activeSelf());

    engine::LogCapture log;
    traffic.content = nullptr;
    // Closing without content must come back normally as well as log: an exception here would fail
    // the test.
    traffic.CloseTrafficSystem();
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "TrafficManager.content=null : Game : MULTIPLAYER : CITY"));
}
