/*
 * Plays a new player's first run from the start-up scene to the first parking level by clicking
 * named buttons in order. The list of clicks is split: the first six lead to the choice of the
 * parking mode, where the state of the tutorial is checked, and the last two open and start the
 * level. Each part has its own click driver, and the test runs the world until that driver has no
 * clicks pending before it looks at the result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Core/SceneDeterminer.h"
#include "Game/ParkingManager.h"
#include "Scenes/GameScenes.h"
#include "SystemsAndManagers/GameModeManager.h"
#include "SystemsAndManagers/MainMenuTutorialManager.h"
#include "SystemsAndManagers/SaveSystem/PlayerData.h"
#include "SystemsAndManagers/SaveSystem/SaveSystem.h"
#include "SystemsAndManagers/SaveSystem/SaveSystemExtensions.h"
#include "UI/MainMenu/MainMenuTopPanel.h"
#include "UI/Windows/ParkingLevelsScreen.h"
#include "engine/core/SceneManager.h"
#include "engine/input/ClickDriver.h"
#include "engine/services/AnalyticsLog.h"
#include "engine/testing/TestWorld.h"

namespace {
// What `curbside --headless --click ...` clicks on a first run: the guest login, the tutorial's
// garage, the purchase of the first car, drive, parking, and the first level's play button.
const std::vector<std::string> kFirstRunClicks = {
    "GuestLoginButton",
    "GarageButton",
    "Canvas/Screens/GarageScreen/Content/ActionButtons/BuyButton",
    "Canvas/CurrencyTransaction/PurchaseRequestPopup/Panel/YesButton",
    "DriveButton",
    "ParkingModeButton",
    "ParkingLevel_1",
    "ParkingLevelPlayButton",
};

// The driver's object lives in the scene that survives loading, so clicks still pending are not
// lost when start-up gives way to the menu. Each call makes a new driver, so the first should be
// finished before the second is made.
engine::input::ClickDriver& Clicking(const std::vector<std::string>& buttons) {
    return engine::SceneManager::DontDestroyOnLoadScene()
        .CreateObject("ClickDriver")
        .AddComponent<engine::input::ClickDriver>(buttons);
}
}  // namespace

TEST(FirstRunByClicks, ANewPlayerIsWalkedThroughTheMenuAndLandsInTheFirstParkingLevel) {
    engine::testing::TestWorld world;
    RegisterGameScenes();
    // Up to the mode choice; the rest is clicked once what the tutorial shows is checked.
    auto& driver = Clicking({kFirstRunClicks.begin(), kFirstRunClicks.begin() + 6});
    world.LoadScene(GameScenes::Startup);
    // The message is built only when the wait fails. The list is then not empty, so taking its
    // front is valid and names the button that was never clicked.
    ASSERT_TRUE(world.RunUntil([&] { return driver.pending().empty(); }, 120))
        << "stuck before " << driver.pending().front();
    // An empty list means that the last click was made, not that the screen it opens has settled,
    // hence the extra second.
    world.RunFor(1.0f);

    auto& tutorial = *MainMenuTutorialManager::Instance();
    EXPECT_TRUE(tutorial.isTutorialActive);
    // The save already counts the tutorial as completed while it is still active on the screen, so
    // the two flags are not opposites.
    EXPECT_TRUE(SaveSystem::PlayerData()->TutorialData()->TutorialCompleted());
    EXPECT_TRUE(SaveSystemExtensions::GetSelectedCar(SaveSystem::PlayerData()->Cars()));
    // Exactly one event: a completion reported twice would fail here.
    EXPECT_EQ(engine::services::AnalyticsLog::Events("engine", "MainTutorial_Completed").size(), 1u);
    EXPECT_TRUE(ParkingLevelsScreen::Instance()->isOpen);
    EXPECT_TRUE(tutorial.arrowPointerForLevel1->activeSelf());
    EXPECT_FALSE(tutorial.driveButton->gameObject().activeSelf());
    EXPECT_FALSE(tutorial.parkModeButton->gameObject().activeSelf());
    // With the drive and parking buttons hidden, the locked back button keeps the player on the
    // level list, where the arrow points at level 1.
    EXPECT_FALSE(tutorial.backButton->IsInteractable());
    EXPECT_FALSE(MainMenuTopPanel::Instance()->Interactable()) << "the bar waits for the next menu";

    auto& rest = Clicking({kFirstRunClicks.begin() + 6, kFirstRunClicks.end()});
    ASSERT_TRUE(world.RunUntil([&] { return rest.pending().empty(); }, 30))
        << "stuck before " << rest.pending().front();
    // The last click only starts the loading of the map, so the change of scene has a wait of its
    // own.
    ASSERT_TRUE(world.RunUntil([] { return SceneDeterminer::SceneType() == SceneType::Game; }, 60));
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Map_City");
    auto& modes = *GameModeManager::Instance();
    EXPECT_EQ(modes.gameMode, GameModeManager::GameMode::PARKING);
    // Level indices start at 0, so the button ParkingLevel_1 gives index 0.
    EXPECT_EQ(modes.levelIndex, 0);
    EXPECT_EQ(modes.levelReward, Cost(1000, Currency::Money));
    EXPECT_EQ(modes.levelExpReward, 50);
    EXPECT_NE(ParkingManager::Instance(), nullptr);
}
