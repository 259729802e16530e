#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/kits/TrafficSpawner.h"
#include "engine/testing/TestWorld.h"

using engine::TrafficSpawner;

TEST(TrafficSpawner, TheFirstToWakeIsTheMainSpawnerUntilItIsDestroyed) {
    engine::testing::TestWorld world;
    EXPECT_EQ(TrafficSpawner::Main(), nullptr);
    auto& first = world.scene().CreateObject("Spawner A");
    auto& a = first.AddComponent<TrafficSpawner>();
    auto& b = world.scene().CreateObject("Spawner B").AddComponent<TrafficSpawner>();
    EXPECT_EQ(TrafficSpawner::Main(), &a);

    a.Close();
    EXPECT_FALSE(a.isRunning());
    EXPECT_TRUE(b.isRunning());
    a.Initialize();
    EXPECT_TRUE(a.isRunning());

    engine::Destroy(first);
    world.Step();
    EXPECT_EQ(TrafficSpawner::Main(), nullptr);
}
