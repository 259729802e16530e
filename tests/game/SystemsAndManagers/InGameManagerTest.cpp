#include <gtest/gtest.h>

#include "Core/Initializer.h"
#include "Core/SceneDeterminer.h"
#include "Scenes/GameScenes.h"
#include "SystemsAndManagers/InGameManager.h"
#include "engine/core/Engine.h"
#include "engine/testing/TestWorld.h"

TEST(InGameManager, WakesAsTheGameSceneHub) {
    engine::testing::TestWorld world;
    Initializer::Initialized = true;
    auto& hub = world.scene().CreateObject("InGameManager").AddComponent<InGameManager>();
    EXPECT_EQ(InGameManager::Instance(), &hub);
    EXPECT_EQ(SceneDeterminer::SceneType(), SceneType::Game);
    EXPECT_FALSE(hub.localVehicleBehaviour);
}

TEST(InGameManager, GoesBackToTheStartUpSceneWhenTheGameDidNotPassThroughIt) {
    engine::testing::TestWorld world;
    bool startupBuilt = false;
    engine::SceneManager::Register("Startup", GameScenes::Startup,
                                   [&](engine::Scene&) { startupBuilt = true; });
    world.scene().CreateObject("InGameManager").AddComponent<InGameManager>();
    world.Step();
    EXPECT_TRUE(startupBuilt);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), GameScenes::Startup);
}
