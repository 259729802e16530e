/*
 * Checks three separate pieces of map behaviour in small worlds built by hand: the choice of a
 * multiplayer spawn point with cars near it, the panel shown when a car leaves the map, and the
 * slow turn of a traffic car that touches a turner. Two fixtures build the spawn points and the
 * nested traffic car, and the panel test builds its own objects. The tests call the methods or
 * raise the events directly and then run the world for a known time, so the expected timings and
 * angles can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <set>

#include "Car/CarCollisionAndTriggerManager.h"
#include "Game/MultiplayerSpawnPointManager.h"
#include "Game/SpawnPointManager.h"
#include "Game/TrafficTurner.h"
#include "Game/WorldEndPanel.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/TestWorld.h"
#include "engine/tween/Tweens.h"
#include "engine/vehicle/VehicleControllerBase.h"

namespace {
using engine::Vector3;

// Three multiplayer points 20 m apart along x, and cars to stand on them.
struct Points {
    // Must stay the first member: the initialisers below create their objects in this world's
    // scene, and members are initialised in the order of declaration.
    engine::testing::TestWorld world;
    SpawnPointManager& manager =
        world.scene().CreateObject("SpawnPointManager").AddComponent<SpawnPointManager>();
    Points() {
        for (int i = 0; i < 3; ++i) {
            auto& p = world.scene().CreateObject("Point" + std::to_string(i));
            p.transform().SetPosition({20.0f * static_cast<float>(i), 0, 0});
            manager.multiplayerSpawnPoints.push_back(&p.transform());
        }
    }
    engine::GameObject& Car(Vector3 at) {
        auto& car = world.scene().CreateObject("Car");
        car.transform().SetPosition(at);
        car.AddComponent<engine::Rigidbody>();
        car.AddComponent<engine::VehicleControllerBase>();
        return car;
    }
    // One draw proves nothing about which points are allowed, so the distinct results of many
    // draws are collected. If three points are drawn evenly, the chance that 200 draws miss one is
    // about 3 × (2/3)^200, too small to make a test flicker.
    std::set<engine::Transform*> Chosen(int draws = 200) {
        std::set<engine::Transform*> seen;
        for (int i = 0; i < draws; ++i) seen.insert(manager.GetSpawnPointForMultiplayer());
        return seen;
    }
    engine::Transform* point(int i) { return manager.multiplayerSpawnPoints[static_cast<size_t>(i)].get(); }
};
}  // namespace

TEST(SpawnPointManager, WithNoCarEveryMultiplayerPointCanBeChosenTheLastIncluded) {
    Points p;
    EXPECT_EQ(p.Chosen().size(), 3u);
}

TEST(SpawnPointManager, ACarWithin5Point5MetresOnTheGroundBlocksAPointAndFartherOrInactiveOnesDoNot) {
    Points p;
    p.Car({5.5f, 0, 0});                 // blocks point 0, at exactly the distance
    // Point 1 is at x = 20, so this car is 3 m away on the ground but about 30.1 m away in space.
    // A distance that included the height would leave the point free and fail the test.
    p.Car({20, 30, 3});                  // high above point 1, close on the ground: blocks it
    p.Car({40 + 5.6f, 0, 0});            // too far from point 2
    p.Car({40, 0, 0}).SetActive(false);  // an inactive car blocks nothing
    p.world.Step();
    EXPECT_EQ(p.Chosen(), std::set<engine::Transform*>{p.point(2)});
}

TEST(SpawnPointManager, WhenEveryPointIsTakenAnyPointIsChosenAndWithoutPointsNone) {
    Points p;
    // Each car stands 1 m along z from its own point, so no free point is left. Seeing all three
    // in the draws shows that the fallback picks among the whole list and does not settle on one
    // entry.
    for (int i = 0; i < 3; ++i) p.Car({20.0f * static_cast<float>(i), 0, 1});
    p.world.Step();
    EXPECT_EQ(p.Chosen().size(), 3u);

    engine::LogCapture log;
    p.manager.multiplayerSpawnPoints.clear();
    EXPECT_EQ(p.manager.GetSpawnPointForMultiplayer(), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "SpawnPointManager"));

    auto& holder = p.world.scene().CreateObject("Holder").AddComponent<MultiplayerSpawnPointManager>();
    EXPECT_EQ(holder.GetSpawnPoint(), nullptr);
    // The holder has no points until here and returned null for that; a list of one entry is
    // enough to get a point back.
    holder.spawnPoints = {&p.world.scene().CreateObject("Free").transform()};
    EXPECT_NE(holder.GetSpawnPoint(), nullptr);
}

TEST(WorldEndPanel, TwoBorderExitsWithinTwoSecondsShowThePanelOnceAndHideIt2SecondsAfterTheFirst) {
    engine::testing::TestWorld world;
    auto& object = world.scene().CreateObject("WorldEndPanel");
    auto& panel = object.AddComponent<WorldEndPanel>();
    auto& content = object.CreateChild("Content");
    // Hidden before the first exit, so that finding it active later can only come from the event.
    content.SetActive(false);
    panel.content = &content;
    // The car's trigger manager subscribes the panel when it starts.
    auto& triggers = world.scene().CreateObject("Car").AddComponent<CarCollisionAndTriggerManager>();
    world.Step();
    // Without this subscription the invocations below would not reach the panel, and a second one
    // would handle each exit twice.
    ASSERT_EQ(triggers.onExitMapBorders.Count(&panel), 1u);

    triggers.onExitMapBorders.Invoke(nullptr);
    EXPECT_TRUE(content.activeSelf());
    world.RunFor(1.0f);
    triggers.onExitMapBorders.Invoke(nullptr);
    // This is 2.05 s after the first exit but only 1.05 s after the second. If the second exit
    // restarted the countdown, the panel would stay up until 3 s and the next check would fail.
    world.RunFor(1.05f);
    EXPECT_FALSE(content.activeSelf());
    // Game time: a frozen game keeps it up.
    triggers.onExitMapBorders.Invoke(nullptr);
    // The 3 s run is longer than the 2 s the panel normally stays, so it would be hidden by now if
    // its countdown ran on real time.
    engine::Time::SetTimeScale(0);
    world.RunFor(3);
    EXPECT_TRUE(content.activeSelf());
}

namespace {
// A traffic car as the kit builds it: the turner part three levels below the car.
struct TurnerScene {
    engine::testing::TestWorld world;
    engine::GameObject& car = world.scene().CreateObject("TrafficCar");
    engine::GameObject& part = car.CreateChild("Body").CreateChild("Parts").CreateChild("TurnerSensor");
    TrafficTurner& turner = world.scene().CreateObject("Turner").AddComponent<TrafficTurner>();
    TurnerScene() {
        part.SetTag(TrafficTurner::kTurnerPartTag);
        part.AddComponent<engine::BoxCollider>().SetIsTrigger(true);
        // A start away from zero gives the turn a heading to be relative to: a turn to a fixed
        // angle would not end where the tests expect.
        car.transform().SetLocalEulerAngles({0, 90, 0});
        world.Step();
    }
    float Yaw() const { return car.transform().localEulerAngles().y; }
};
}  // namespace

TEST(TrafficTurner, TurnsTheCarBy160DegreesLeftOverFiveSecondsEachTimeFromWhereItWas) {
    TurnerScene s;
    // The handler is called directly with the part's collider, so the turn starts at a known
    // moment and not when the physics finds an overlap.
    s.turner.OnTriggerEnter(*s.part.GetComponent<engine::Collider>());
    s.world.RunFor(2.5f);
    // Half way through, only movement is checked, so the test does not depend on the easing of the
    // turn.
    EXPECT_NE(s.Yaw(), 90.0f);
    s.world.RunFor(2.6f);
    // 90 - 160 = -70, which reads as 290 in the range from 0 to 360. The two runs add up to 5.1 s,
    // just past the end of the turn.
    EXPECT_NEAR(s.Yaw(), 290, 0.5f);
    s.turner.OnTriggerEnter(*s.part.GetComponent<engine::Collider>());
    s.world.RunFor(5.1f);
    // 290 - 160 = 130. A turn measured from the heading the car was built with would end at 290
    // again.
    EXPECT_NEAR(s.Yaw(), 130, 0.5f);
}

TEST(TrafficTurner, IgnoresOtherTagsAndAPartWithFewerThanThreeLevelsAboveItWithALogLine) {
    TurnerScene s;
    auto& player = s.world.scene().CreateObject("PlayerCar").CreateChild("Body").CreateChild("Collider");
    auto& playerCollider = player.AddComponent<engine::BoxCollider>();
    s.turner.OnTriggerEnter(playerCollider);
    // Tagged correctly but with a single parent above it, so it passes the tag check and fails on
    // the depth.
    auto& loose = s.world.scene().CreateObject("Loose").CreateChild("TurnerSensor");
    loose.SetTag(TrafficTurner::kTurnerPartTag);
    auto& looseCollider = loose.AddComponent<engine::BoxCollider>();
    // Capturing starts after the untagged contact, so the warning found below belongs to the loose
    // part.
    engine::LogCapture log;
    s.turner.OnTriggerEnter(looseCollider);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "TrafficTurner"));
    s.world.RunFor(5.1f);
    EXPECT_NEAR(s.Yaw(), 90, 0.01f);
    // The yaw covers just the one traffic car; the count also catches a turn started on some other
    // object.
    EXPECT_EQ(engine::tween::PlayingCount(), 0);
}
