/*
 * Checks how a spawner fills traffic lanes with cars and how those cars drive. TrafficRoads builds
 * the lanes, the parent object and one spawner, then steps the world once so that the cars exist
 * before a test looks at them. The tests then change the spawner or let time run, and read back
 * the car list, the positions and the lane each car is on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/kits/TrafficCar.h"
#include "engine/kits/TrafficLane.h"
#include "engine/kits/TrafficSpawner.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/TestWorld.h"
#include "engine/tween/Tweens.h"

using engine::TrafficSpawner;

TEST(TrafficSpawner, TheFirstToWakeIsTheMainSpawnerUntilItIsDestroyed) {
    engine::testing::TestWorld world;
    EXPECT_EQ(TrafficSpawner::Main(), nullptr);
    auto& first = world.scene().CreateObject("Spawner A");
    auto& a = first.AddComponent<TrafficSpawner>();
    auto& b = world.scene().CreateObject("Spawner B").AddComponent<TrafficSpawner>();
    EXPECT_EQ(TrafficSpawner::Main(), &a);

    // Closing one spawner leaves the other running, and a closed one can be started again.
    a.Close();
    EXPECT_FALSE(a.isRunning());
    EXPECT_TRUE(b.isRunning());
    a.Initialize();
    EXPECT_TRUE(a.isRunning());

    // Spawner B is still alive here, yet Main becomes null: the role does not pass on to a
    // survivor.
    engine::Destroy(first);
    world.Step();
    EXPECT_EQ(TrafficSpawner::Main(), nullptr);
}

namespace {
// A spawner with one square loop lane of 400 m and a pair of open lanes, 100 m each way.
struct TrafficRoads {
    // Must stay the first member: members are initialised in declaration order, and those below
    // create their objects in this world's scene.
    engine::testing::TestWorld world;
    engine::GameObject& cars = world.scene().CreateObject("TrafficCars");
    engine::TrafficLane& square =
        MakeLane("Square", {{0, 0, 0}, {100, 0, 0}, {100, 0, 100}, {0, 0, 100}}, true);
    engine::TrafficLane& east = MakeLane("East", {{0, 0, 300}, {50, 0, 300}, {100, 0, 300}}, false);
    engine::TrafficLane& west = MakeLane("West", {{100, 0, 308}, {50, 0, 308}, {0, 0, 308}}, false);
    TrafficSpawner* spawner = nullptr;

    engine::TrafficLane& MakeLane(const std::string& name, std::vector<engine::Vector3> points, bool loop) {
        auto& lane = world.scene().CreateObject(name).AddComponent<engine::TrafficLane>();
        lane.points = std::move(points);
        lane.loop = loop;
        return lane;
    }
    explicit TrafficRoads(int amount, bool withOpenLanes = false) {
        // Each open lane names the other as its opposite, which is where a car goes after turning
        // at the end.
        east.opposite = &west;
        west.opposite = &east;
        auto& s = world.scene().CreateObject("TrafficSpawner").AddComponent<TrafficSpawner>();
        s.amount = amount;
        // The pool is five cars larger than the wanted amount, so a test can raise the amount and
        // meet the limit.
        s.totalAmount = amount + 5;
        s.trafficCarsParent = &cars.transform();
        s.lanes = {&square};
        // Only the east lane is given to the spawner, so a car found on the west lane must have
        // got there by turning.
        if (withOpenLanes) s.lanes = {&east};
        spawner = &s;
        world.Step();
    }
};
}  // namespace

TEST(TrafficSpawner, FillsItsLanesAndItsCarsDriveRoundTheLoop) {
    TrafficRoads roads(4);
    auto cars = roads.spawner->cars();
    ASSERT_EQ(cars.size(), 4u);
    // Spread evenly: one on each side of the square, all under the parent.
    for (auto* car : cars) {
        EXPECT_EQ(car->transform().parent(), &roads.cars.transform());
        ASSERT_NE(car->GetComponent<engine::Rigidbody>(), nullptr);
        EXPECT_TRUE(car->GetComponent<engine::Rigidbody>()->isKinematic());
    }
    engine::TrafficCar& first = *cars.front();
    const engine::Vector3 start = first.transform().position();
    // Four cars share 400 m, 100 m each, and the first stands in the middle of its share, at x =
    // 50 on the first side.
    EXPECT_NEAR(start.x, 50, 0.01);
    EXPECT_NEAR(start.z, 0, 0.01);
    // Round the first corner: a minute later the car is far along the loop and still near a side.
    roads.world.RunFor(20);
    const engine::Vector3 later = first.transform().position();
    // The first corner is 50 m from the start, so a distance above 60 puts the car beyond it.
    EXPECT_GT(engine::Vector3::Distance(start, later), 60);
    const float toSide =
        std::min({std::abs(later.x), std::abs(later.x - 100), std::abs(later.z), std::abs(later.z - 100)});
    EXPECT_LT(toSide, 8);
}

TEST(TrafficSpawner, CloseDropsTheCarsAndInitializeBringsThemBackToTheAmount) {
    TrafficRoads roads(6);
    roads.spawner->Close();
    roads.world.Step();
    EXPECT_TRUE(roads.spawner->cars().empty());
    EXPECT_EQ(roads.cars.transform().childCount(), 0);
    roads.world.Step();
    EXPECT_TRUE(roads.spawner->cars().empty()) << "a closed spawner spawns nothing";

    // Refills at once: the count is checked before any further step, while a changed amount below
    // is given a step to take effect.
    roads.spawner->Initialize();
    EXPECT_EQ(roads.spawner->cars().size(), 6u);
    roads.spawner->amount = 2;
    roads.world.Step();
    EXPECT_EQ(roads.spawner->cars().size(), 2u);
    roads.spawner->amount = 50;  // never more than the pool
    roads.world.Step();
    // The pool size was set from the first amount, 6 + 5 = 11, and does not follow later changes
    // of the amount.
    EXPECT_EQ(roads.spawner->cars().size(), 11u);

    // A disabled spawner keeps its cars but makes no new ones.
    roads.spawner->SetEnabled(false);
    engine::Destroy(&roads.spawner->cars().front()->gameObject());
    // Steps in which an enabled spawner could replace the lost car; the count stays at 11 - 1 =
    // 10.
    roads.world.Step();
    roads.world.Step();
    EXPECT_EQ(roads.spawner->cars().size(), 10u);
}

TEST(TrafficCar, TurnedRoundAtTheEndOfAnOpenLaneItTakesTheOppositeLane) {
    TrafficRoads roads(1, true);
    engine::TrafficCar& car = *roads.spawner->cars().front();
    ASSERT_TRUE(roads.world.RunUntil([&] { return car.atLaneEnd(); }, 30));
    // What a turner does: turn the car by -160 degrees over 5 s.
    const auto euler = car.transform().localEulerAngles();
    engine::tween::LocalRotate(car.transform(), euler + engine::Vector3{0, -160, 0}, 5);
    // One second longer than the turn, so the car is checked after the rotation has finished.
    roads.world.RunFor(6);
    EXPECT_EQ(car.lane.get(), &roads.west);
    EXPECT_FALSE(car.atLaneEnd());
    roads.world.RunFor(8);
    // Heading back west on the other side.
    EXPECT_LT(car.transform().forward().x, -0.9f);
    // The lanes lie at z = 300 and z = 308, so a tolerance of 2 tells them apart.
    EXPECT_NEAR(car.transform().position().z, 308, 2);
}

TEST(TrafficCar, NotTurnedAtTheEndOfItsLaneItTurnsItselfRound) {
    TrafficRoads roads(1, true);
    engine::TrafficCar& car = *roads.spawner->cars().front();
    ASSERT_TRUE(roads.world.RunUntil([&] { return car.atLaneEnd(); }, 30));
    // Nothing turns the car here, so leaving the lane end has to be its own doing.
    ASSERT_TRUE(roads.world.RunUntil([&] { return !car.atLaneEnd(); }, 30));
    EXPECT_EQ(car.lane.get(), &roads.west);
}
