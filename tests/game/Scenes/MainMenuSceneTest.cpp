/*
 * Loads the main menu against a local date server and checks its windows after the first frame and
 * again once the reply is in. The server's host, the UTC offset and the started flag are set
 * before the scene loads, so the first request already uses them.
 */
#include <gtest/gtest.h>

#include "Core/Initializer.h"
#include "Core/SceneDeterminer.h"
#include "Scenes/GameScenes.h"
#include "UI/MainMenu/MainMenuTopPanel.h"
#include "UI/Windows/DailyMissionsScreen.h"
#include "UI/Windows/DailyRewardsScreen.h"
#include "UI/Windows/MainScreen.h"
#include "UI/Windows/RamadanPopup.h"
#include "engine/core/Engine.h"
#include "engine/http/HttpClient.h"
#include "engine/testing/TestWorld.h"
#include "game/SystemsAndManagers/DateServer.h"

TEST(MainMenuScene, OpensOnTheMainScreenWithTheDailyWindowsAndAsksForTheRewardsDate) {
    engine::testing::TestWorld world;
    DateServer server;
    server.Answer("2024-05-01T09:00:00Z");
    engine::Settings::Set("dailyRewardsDateHost", server.Host());
    engine::Settings::Set("utcOffsetMinutes", "0");
    RegisterGameScenes();
    Initializer::Initialized = true;
    SceneDeterminer::SetSceneType(SceneType::MainMenu);
    world.LoadScene(GameScenes::MainMenu);
    world.Step();
    EXPECT_TRUE(MainScreen::Instance()->isOpen);
    EXPECT_FALSE(DailyMissionsScreen::Instance()->isOpen);
    EXPECT_NE(RamadanPopup::Instance(), nullptr);
    ASSERT_NE(MainMenuTopPanel::Instance(), nullptr);
    EXPECT_TRUE(MainMenuTopPanel::Instance()->Interactable());
    // The transfer runs outside the frames: WaitIdle lets it finish, and the next Step hands over
    // the result.
    engine::http::HttpClient::WaitIdle();
    world.Step();
    EXPECT_EQ(server.requests, 1);
    EXPECT_TRUE(DailyRewardsScreen::Instance()->internetActive);
    // With an offset of zero minutes, 09:00 UTC stays on the same day.
    EXPECT_EQ(DailyRewardsScreen::Instance()->date, "2024-05-01");
}
