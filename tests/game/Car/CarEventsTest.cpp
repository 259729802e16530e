/*
 * Drives or parks a spawned car among tagged triggers and falling boxes, then compares the exact
 * list of reports its partners received. The partners are subclasses whose overrides write a text
 * line through one shared pointer, so a test sees content and order at once. Partners have to be
 * in the scene before the car spawns, because the car subscribes to those it finds when it starts.
 * After that a test picks a mode and map, clears the list, causes a contact and compares.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Car/CarCollisionAndTriggerManager.h"
#include "Car/CarDatabase.h"
#include "Car/VehicleController.h"
#include "Core/Initializer.h"
#include "Core/SceneDeterminer.h"
#include "Game/DriftManager.h"
#include "Game/InGameEventManager.h"
#include "Game/MysteryReward.h"
#include "Game/ParkingManager.h"
#include "Game/WorldEndPanel.h"
#include "SystemsAndManagers/GameModeManager.h"
#include "SystemsAndManagers/InGameManager.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/TestWorld.h"

namespace {
using engine::Vector3;
using GameMode = GameModeManager::GameMode;
using Map = GameModeManager::Map;
// Simulated seconds per step; running for 1 s at this step is 50 steps.
constexpr float kStep = 0.02f;

// What the map scene's partners heard, one line per report.
std::vector<std::string>* heard = nullptr;
// The pointer is null outside a running fixture, and a report that arrives then is dropped.
void Hear(const std::string& line) {
    if (heard) heard->push_back(line);
}

// The partners of a map scene, subscribing through their own operations; they write down what
// reaches them.
struct Hub : InGameManager {
    // The two wordings tell a null spawn point from a given one. The border cases expect "hub:
    // return", so they also check that no point was passed.
    void ReturnToSpawnPoint(engine::Transform* point) override {
        Hear(point ? "hub: return to a point" : "hub: return");
    }
    void OnEnterEventArea(engine::Collider& area) override { Hear("hub: enter " + area.gameObject().name()); }
    void OnExitEventArea() override { Hear("hub: exit area"); }
    // The amount comes from the component on the trigger itself, so 250 set in DriveThrough must
    // come back as "hub: reward 250".
    void OnCollectMysteryReward(MysteryReward& reward) override {
        Hear("hub: reward " + std::to_string(reward.rewardAmount));
    }
};
struct Parking : ParkingManager {
    void ParkingModeCrash(const std::string& tag) override { Hear("parking: crash " + tag); }
};
struct Drift : DriftManager {
    void OnReachedFinish() override { Hear("drift: finish"); }
};
struct Events : InGameEventManager {
    void CheckWhichEventsCheckpoint(engine::Collider& c) override {
        Hear("events: checkpoint " + c.gameObject().name());
    }
    void OnParkourEventCompleted(engine::Collider& c) override {
        Hear("events: parkour " + c.gameObject().name());
    }
};
// The transform is ignored, so the border cases prove that the panel was opened but not with which
// argument.
struct Panel : WorldEndPanel {
    void Open(engine::Transform*) override { Hear("panel: open"); }
};

// A map scene: the game-mode holder, the partners, a road, and the player's car standing on it.
struct MapScene : ::testing::Test {
    engine::testing::TestWorld world;
    std::vector<std::string> lines;
    // These three are borrowed from the scene, which owns the objects. The car and its manager
    // stay null until SpawnCar.
    GameModeManager* modes = nullptr;
    engine::GameObject* car = nullptr;
    CarCollisionAndTriggerManager* manager = nullptr;

    void SetUp() override {
        heard = &lines;
        // Set by hand because this fixture builds its scene directly and runs no startup scene.
        Initializer::Initialized = true;
        auto& scene = world.scene();
        modes = &scene.CreateObject("GameModeManager").AddComponent<GameModeManager>();
        scene.CreateObject("InGameManager").AddComponent<Hub>();
        // Has to come before the car spawns: the garage test below shows that the same car spawned
        // under MainMenu is disabled and subscribes to nothing.
        SceneDeterminer::SetSceneType(SceneType::Game);
        auto& road = scene.CreateObject("Road");
        // A box 2 high centred at y = -1 has its top at y = 0, just under the car's spawn height
        // of 0.05. Its length of 4000 leaves 2000 ahead of the car for long series of drives.
        road.transform().SetPosition({0, -1, 0});
        road.AddComponent<engine::BoxCollider>().SetSize({400, 2, 4000});
    }
    // Members are destroyed in reverse order, so the list goes before the world. Clearing the
    // pointer here keeps reports made while the world is torn down from reaching a dead vector.
    void TearDown() override { heard = nullptr; }

    // Call before SpawnCar, or the car starts without them. The hub is not added here because
    // SetUp has already made it.
    void AddPartners() {
        world.scene().CreateObject("ParkingManager").AddComponent<Parking>();
        world.scene().CreateObject("DriftManager").AddComponent<Drift>();
        world.scene().CreateObject("InGameEventManager").AddComponent<Events>();
        world.scene().CreateObject("WorldEndPanel").AddComponent<Panel>();
    }
    void SpawnCar() {
        car = &CarDatabase::Instance()->Instantiate("Golf", Vector3{0, 0.05f, 0},
                                                    engine::Quaternion::identity());
        manager = car->GetComponent<CarCollisionAndTriggerManager>();
        world.RunFor(1, kStep);  // wakes, starts and settles on the road
    }
    // Call before the contact it should apply to. The map falls back to CITY when a test varies
    // only the mode.
    void Play(GameMode mode, Map map = Map::CITY) {
        modes->ChooseMode(mode);
        modes->ChooseMap(map);
    }
    // The player drives on, through a trigger of the map across the road ahead.
    void DriveThrough(const std::string& tag, const std::string& name) {
        auto& trigger = world.scene().CreateObject(name);
        trigger.SetTag(tag);
        if (tag == "MysteryReward") trigger.AddComponent<MysteryReward>().rewardAmount = 250;
        // With the car at z = 0 the trigger is centred at 10 and, being 3 deep, covers 8.5 to
        // 11.5.
        const float z = car->transform().position().z + 10;
        trigger.transform().SetPosition({0, 1, z});
        auto& box = trigger.AddComponent<engine::BoxCollider>();
        box.SetSize({20, 2, 3});
        box.SetIsTrigger(true);
        engine::VehicleInputs gas;
        gas.throttle = 1;
        car->GetComponent<VehicleController>()->ApplyPlayerInputs(gas);
        // Waiting until the car is 8 past the centre, 18 from where it began, takes it right out
        // of the box, so exit reports are in the list too. The 20 bounds the wait if the car gets
        // stuck.
        ASSERT_TRUE(world.RunUntil([&] { return car->transform().position().z > z + 8; }, 20, kStep));
        engine::Destroy(trigger);
        // Gives the removal a step to take effect before the caller looks at the list or places
        // another trigger.
        world.Step(kStep);
    }
    // A trigger falling through the car where it stands.
    void DropThrough(const std::string& tag) {
        auto& trigger = world.scene().CreateObject("Falling");
        trigger.SetTag(tag);
        trigger.transform().SetPosition(car->transform().position() + Vector3{0, 4, 0});
        auto& box = trigger.AddComponent<engine::BoxCollider>();
        box.SetSize({1, 1, 1});
        box.SetIsTrigger(true);
        // The body is what makes the trigger fall. As a trigger it is not stopped by car or road,
        // and under normal gravity 1.5 s is about 11 m of fall, well beyond the 4 m it starts
        // above the car.
        trigger.AddComponent<engine::Rigidbody>();
        world.RunFor(1.5f, kStep);
        engine::Destroy(trigger);
        world.Step(kStep);
    }
    // A box with this tag dropped onto the car's roof.
    void DropOnRoof(const std::string& tag) {
        auto& box = world.scene().CreateObject("Dropped");
        box.SetTag(tag);
        box.transform().SetPosition(car->transform().position() + Vector3{0, 2.5f, 0});
        // Not a trigger, unlike the box in DropThrough, so it really hits the car and causes a
        // collision.
        box.AddComponent<engine::BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
        box.AddComponent<engine::Rigidbody>().SetMass(20);
        world.RunFor(1, kStep);
        engine::Destroy(box);
        // Lets the car settle after the box is gone, so that one drop does not run into the next.
        world.RunFor(0.1f, kStep);
    }
};

}  // namespace

TEST_F(MapScene, TheCarSubscribesThePartnersPresentWhenItStartsAndLeavesThemWhenDestroyed) {
    // No drift mode and no world-end panel in this scene.
    world.scene().CreateObject("ParkingManager").AddComponent<Parking>();
    world.scene().CreateObject("InGameEventManager").AddComponent<Events>();
    SpawnCar();
    EXPECT_TRUE(manager->isSubscribedInGameManager);
    EXPECT_TRUE(manager->isSubscribedParkingManager);
    EXPECT_FALSE(manager->isSubscribedDriftManager);
    EXPECT_TRUE(manager->isSubscribedInGameEventManager);
    EXPECT_FALSE(manager->isSubscribedWorldEndPanel);
    auto* hub = InGameManager::Instance();
    // Count looks for one listener and size counts the whole list. Together they show that the hub
    // is the border list's only handler while the panel is absent.
    EXPECT_EQ(manager->onExitMapBorders.Count(hub), 1u);
    EXPECT_EQ(manager->onExitMapBorders.size(), 1u);
    EXPECT_EQ(manager->onCrashForParkingMode.Count(ParkingManager::Instance()), 1u);
    EXPECT_TRUE(manager->onFinishedDriftMode.empty());
    EXPECT_EQ(manager->onEnterCheckpoint.Count(InGameEventManager::Instance()), 1u);

    // A map border with the panel missing still reaches the hub.
    Play(GameMode::FREEDRIVE);
    DriveThrough("MapBorder", "Border");
    EXPECT_EQ(lines, (std::vector<std::string>{"hub: return"}));

    // Leaving, the car takes every handler off its lists and clears its flags.
    struct Probe : engine::Component {
        CarCollisionAndTriggerManager* manager = nullptr;
        void OnDestroy() override {
            // Sums seven handler lists, so a single handler left behind would give "probe: 1", and
            // a flag still set would append " flagged". The drift and panel flags are left out
            // because they were never set in this scene.
            Hear("probe: " +
                 std::to_string(manager->onExitMapBorders.size() + manager->onCrashForParkingMode.size() +
                                manager->onEnterCheckpoint.size() + manager->onFinishedParkourMode.size() +
                                manager->getMysteryReward.size() + manager->onEnterEventArea.size() +
                                manager->onExitEventArea.size()) +
                 (manager->isSubscribedInGameManager || manager->isSubscribedParkingManager ||
                          manager->isSubscribedInGameEventManager
                      ? " flagged"
                      : ""));
        }
    };
    car->AddComponent<Probe>().manager = manager;
    // Drops the border report from above, so that only the probe's line is compared.
    lines.clear();
    engine::Destroy(*car);
    world.Step(kStep);
    EXPECT_EQ(lines, (std::vector<std::string>{"probe: 0"}));
}

// One row: the trigger's tag, the mode and map chosen beforehand, and the exact reports in order.
// An empty list demands silence.
struct TriggerCase {
    const char* tag;
    GameMode mode;
    Map map;
    std::vector<std::string> heard;
};

TEST_F(MapScene, EachMapTriggerReachesItsPartnerInTheModesItCountsIn) {
    AddPartners();
    SpawnCar();
    // Neighbouring rows mostly share a tag and change mode or map, so a difference in reports
    // comes from that change. EventSystem, for instance, reports in free drive on CITY and
    // MOUNTAIN but not on RACETRACK.
    const TriggerCase cases[] = {
        {"MapBorder", GameMode::FREEDRIVE, Map::CITY, {"hub: return", "panel: open"}},
        {"MapBorder", GameMode::PARKING, Map::CITY, {"hub: return", "panel: open"}},
        {"MapBorder", GameMode::TESTDRIVE, Map::RACETRACK, {"hub: return", "panel: open"}},
        // Another player's car on this client.
        {"MapBorder", GameMode::MULTIPLAYER, Map::CITY, {}},
        {"DriftFinishPoint", GameMode::DRIFT, Map::MOUNTAIN, {"drift: finish"}},
        {"DriftFinishPoint", GameMode::FREEDRIVE, Map::MOUNTAIN, {}},
        {"EventSystem", GameMode::FREEDRIVE, Map::CITY, {"hub: enter Area", "hub: exit area"}},
        {"EventSystem", GameMode::FREEDRIVE, Map::MOUNTAIN, {"hub: enter Area", "hub: exit area"}},
        {"EventSystem", GameMode::FREEDRIVE, Map::RACETRACK, {}},
        {"EventSystem", GameMode::PARKING, Map::CITY, {}},
        {"Checkpoint", GameMode::FREEDRIVE, Map::CITY, {"events: checkpoint Area"}},
        {"Checkpoint", GameMode::DRIFT, Map::RACETRACK, {"events: checkpoint Area"}},
        {"ParkourFinish", GameMode::PARKING, Map::CITY, {"events: parkour Area"}},
        {"MysteryReward", GameMode::FREEDRIVE, Map::CITY, {"hub: reward 250"}},
        {"Tree", GameMode::FREEDRIVE, Map::CITY, {}},
    };
    // One car serves all rows. The test hub only notes the return to spawn and moves nothing, so
    // the car drives on at least 18 per row, or 270 over the fifteen rows, well within the road.
    for (const auto& c : cases) {
        lines.clear();
        Play(c.mode, c.map);
        DriveThrough(c.tag, "Area");
        EXPECT_EQ(lines, c.heard) << c.tag << " in mode " << static_cast<int>(c.mode) << " on map "
                                  << static_cast<int>(c.map);
    }
}

TEST_F(MapScene, InAParkingLevelEveryCrashButIntoTrafficIsReportedWithTheTagHit) {
    AddPartners();
    SpawnCar();
    Play(GameMode::PARKING);
    EXPECT_TRUE(lines.empty()) << "standing on the road is no crash";

    struct Drop {
        const char* tag;
        std::vector<std::string> heard;
    };
    for (const Drop& d :
         {Drop{"Cone", {"parking: crash Cone"}}, Drop{"Untagged", {"parking: crash Untagged"}},
          Drop{"TrafficCar", {}}, Drop{"TrafficTurner", {}}, Drop{"CrashIgnore", {}}}) {
        lines.clear();
        DropOnRoof(d.tag);
        EXPECT_EQ(lines, d.heard) << d.tag;
    }
    // The same Cone was reported in PARKING just above, so silence here can only come from the
    // mode.
    for (GameMode mode : {GameMode::DRIFT, GameMode::FREEDRIVE, GameMode::MULTIPLAYER, GameMode::TESTDRIVE}) {
        lines.clear();
        Play(mode);
        DropOnRoof("Cone");
        EXPECT_TRUE(lines.empty()) << static_cast<int>(mode);
    }

    // Driving into a wall of the level is a crash too.
    Play(GameMode::PARKING);
    lines.clear();
    auto& wall = world.scene().CreateObject("Wall");
    wall.SetTag("Wall");
    // The wall is 1 deep and centred 12 ahead, so its near face is 11.5 from the car's position.
    wall.transform().SetPosition(car->transform().position() + Vector3{0, 1, 12});
    wall.AddComponent<engine::BoxCollider>().SetSize({10, 2, 1});
    auto& controller = *car->GetComponent<VehicleController>();
    engine::VehicleInputs gas;
    gas.throttle = 1;
    controller.ApplyPlayerInputs(gas);
    // Stops at the first report. Only the front line is checked, since one impact may bring
    // further contacts.
    ASSERT_TRUE(world.RunUntil([&] { return !lines.empty(); }, 10, kStep));
    EXPECT_EQ(lines.front(), "parking: crash Wall");
}

TEST_F(MapScene, TheGaragesCarReportsNothing) {
    AddPartners();
    // Replaces the Game type from SetUp and must come before SpawnCar, as the car decides at its
    // start whether to take part.
    SceneDeterminer::SetSceneType(SceneType::MainMenu);
    SpawnCar();
    EXPECT_FALSE(manager->enabled());
    EXPECT_FALSE(manager->isSubscribedInGameManager || manager->isSubscribedParkingManager ||
                 manager->isSubscribedDriftManager || manager->isSubscribedInGameEventManager ||
                 manager->isSubscribedWorldEndPanel);
    // Uses a mode and tags that do bring reports in a map scene, so the empty list is a real
    // result. The triggers are dropped onto the car because it does not drive in the garage.
    Play(GameMode::PARKING);
    DropOnRoof("Cone");
    DropThrough("Checkpoint");
    DropThrough("MapBorder");
    EXPECT_TRUE(lines.empty());
}
