#include <gtest/gtest.h>

#include <cstdio>

#include "Core/Initializer.h"
#include "Core/SceneDeterminer.h"
#include "Scenes/GameScenes.h"
#include "engine/realtime/RealtimeSettings.h"
#include "engine/testing/TestWorld.h"

TEST(Initializer, StartUpPreparesTheProcessAndHandsOverToTheSplash) {
    engine::testing::TestWorld world;
    RegisterGameScenes();
    engine::Screen::SetSize(1280, 720);
    engine::Time::SetTimeScale(0.5f);
    world.LoadScene(GameScenes::Startup);
    EXPECT_TRUE(Initializer::Initialized);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(engine::Screen::sleepTimeout(), engine::Screen::NeverSleep);
    EXPECT_EQ(Initializer::OriginalScreenWidth, 1280);
    EXPECT_EQ(Initializer::OriginalScreenHeight, 720);
    EXPECT_EQ(engine::realtime::RealtimeSettings::Instance()->appSettings->appIdRealtime, Initializer::RealtimeAppId());
    EXPECT_EQ(Initializer::RealtimeAppId().size(), 36u);
    world.Step();
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "SplashScreen");
}

TEST(Initializer, NumbersAreWrittenWithAPointAfterStartUp) {
    engine::testing::TestWorld world;
    RegisterGameScenes();
    world.LoadScene(GameScenes::Startup);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", 1.5);
    EXPECT_STREQ(buffer, "1.50");
    EXPECT_EQ(std::stod("2.25"), 2.25);
}

TEST(Initializer, WithoutTheExpansionDataNothingElseLoads) {
    auto empty = std::filesystem::temp_directory_path() / ("curbside-empty-" + std::to_string(::getpid()));
    std::filesystem::create_directories(empty);
    {
        engine::testing::TestWorld world({.resources = empty});
        RegisterGameScenes();
        world.LoadScene(GameScenes::Startup);
        world.RunFor(1.0f);
        EXPECT_FALSE(Initializer::Initialized);
        EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), GameScenes::Startup);
    }
    std::filesystem::remove_all(empty);
}

TEST(Initializer, AMissingRealtimeSettingsObjectStopsStartUp) {
    engine::testing::TestWorld world;
    RegisterGameScenes();
    engine::realtime::RealtimeSettings::SetInstance(nullptr);
    engine::LogCapture log;
    world.LoadScene(GameScenes::Startup);
    world.Step();
    EXPECT_FALSE(Initializer::Initialized);
    EXPECT_TRUE(log.Contains("RealtimeSettings is missing"));
    EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), GameScenes::Startup);
}

TEST(Initializer, MarketUrlsHaveTheirExactForms) {
    engine::testing::TestWorld world;
    engine::Settings::Set("applicationIdentifier", "com.example.app");
    engine::Settings::Set("storeWebPage", "https://store.example/details?id=");
    EXPECT_EQ(Initializer::GetMarketUrl(true), "market://details?id=com.example.app");
    EXPECT_EQ(Initializer::GetMarketUrl(false), "https://store.example/details?id=com.example.app&hl=en");
}
