/*
 * Plays through the menu as a player would, to check that the car store and tuning live in scenes
 * loaded beside the main menu and that each tab makes the right scene active. One test boots a
 * MenuWorld, waits for the loader to bring in both scenes, walks the garage tabs and then goes
 * from the store into the first parking level. The steps build on one another: a screen has to be
 * open before the next click can land. Navigation therefore uses ASSERT and stops at the first
 * failure, while most state checks use EXPECT and carry on.
 */
#include <gtest/gtest.h>

#include <string>

#include "Core/SceneDeterminer.h"
#include "Game/ParkingManager.h"
#include "MainMenu/MultiScenePRO.h"
#include "SystemsAndManagers/GameModeManager.h"
#include "UI/Windows/MainScreen.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/UI/MenuWorld.h"

namespace {
using engine::SceneManager;
using menu_testing::MenuWorld;

constexpr const char* kGarageButton = "Canvas/Screens/MainScreen/Content/GarageButton";
constexpr const char* kTabs = "Canvas/Screens/GarageScreen/Content/GarageTabs/";

std::string Active() {
    return SceneManager::GetActiveScene().name();
}

// Whether a garage's surroundings are drawn: the player's own garage under the menu's loader, the
// store's and tuning's in their scenes.
bool Drawn(GarageType garage) {
    // The lookup has to miss surroundings that are loaded but switched off: the test expects false
    // for the store at a moment when its scene is already present. A floor that is found therefore
    // means the garage is showing, not just that its scene exists.
    const char* path = garage == GarageType::MyGarage   ? "GarageManager/Garages/MainMenu/Floor"
                       : garage == GarageType::CarStore ? "CarStoreGarage/Surroundings/Floor"
                                                        : "TuningGarage/Surroundings/Floor";
    return engine::GameObject::Find(path) != nullptr;
}
}  // namespace

TEST(GarageScenes, TheStoreAndTuningAreScenesOfTheirOwnAndThePlayerDrivesIntoTheFirstLevelFromThere) {
    MenuWorld game;
    ASSERT_TRUE(game.booted);
    // A fresh menu loads the store's and tuning's scenes beside it; the garage waits for them.
    game.world.LoadScene(GameScenes::MainMenu);
    // One frame is enough for the loader to start and show the spinner but not to finish, so the
    // locked state of the button can be observed here.
    game.world.Step();
    auto& spinner = game.world.Find<engine::ui::Image>(std::string(kGarageButton) + "/LoadingImage");
    EXPECT_TRUE(spinner.enabled());
    EXPECT_FALSE(game.Click(kGarageButton));
    auto& loader = *engine::GameObject::Find("GarageManager/Garages")->GetComponent<MultiScenePRO>();
    ASSERT_TRUE(game.world.RunUntil([&] { return loader.loaded(); }, 2));
    EXPECT_FALSE(spinner.enabled());
    EXPECT_NE(SceneManager::GetSceneByName("Garage_CarStore"), nullptr);
    EXPECT_NE(SceneManager::GetSceneByName("Garage_Tuning"), nullptr);
    EXPECT_EQ(Active(), "MainMenu");
    EXPECT_TRUE(Drawn(GarageType::MyGarage));
    EXPECT_FALSE(Drawn(GarageType::CarStore));

    ASSERT_TRUE(game.OpenGarage());
    struct Visit {
        const char* tab;
        GarageType garage;
        const char* scene;
    };
    // The round returns to the menu's own scene and enters the store a second time. That covers
    // going back into a scene that is already loaded, and it leaves the store active for the way
    // out below.
    for (const Visit& visit : {Visit{"CarStoreButton", GarageType::CarStore, "Garage_CarStore"},
                               Visit{"TuningButton", GarageType::Tuning, "Garage_Tuning"},
                               Visit{"MyGarageButton", GarageType::MyGarage, "MainMenu"},
                               Visit{"CarStoreButton", GarageType::CarStore, "Garage_CarStore"}}) {
        SCOPED_TRACE(visit.tab);
        ASSERT_TRUE(game.ClickAndWait(std::string(kTabs) + visit.tab));
        EXPECT_EQ(MenuWorld::Garage().currentGarage, visit.garage);
        EXPECT_EQ(Active(), visit.scene);
        for (GarageType garage : {GarageType::MyGarage, GarageType::CarStore, GarageType::Tuning})
            EXPECT_EQ(Drawn(garage), garage == visit.garage) << EnumName(garage).value_or("?");
        EXPECT_TRUE(MenuWorld::Garage().currentHoveredCar->carObject->activeInHierarchy());
    }
    // The active scene is Garage_CarStore at this point, yet the scene type still reads as the
    // main menu: switching garages must not change it.
    EXPECT_EQ(SceneDeterminer::SceneType(), SceneType::MainMenu);

    // Out of the store to the home screen, and on into the first parking level.
    ASSERT_TRUE(game.ClickAndWait("Canvas/BackButton"));
    ASSERT_TRUE(MainScreen::Instance()->isOpen);
    EXPECT_EQ(Active(), "Garage_CarStore") << "the store stays the active scene behind the home screen";
    ASSERT_TRUE(game.ClickOn("MainScreen/Content/DriveButton"));
    ASSERT_TRUE(game.ClickOn("ModeSelectionScreen/Content/ParkingModeButton", 2.0f));
    ASSERT_TRUE(game.ClickOn("ParkingLevelsScreen/Content/ParkingMap/Content/ParkingLevel_1"));
    ASSERT_TRUE(game.Click(
        std::string(menu_testing::kScreens) +
        "ParkingLevelsScreen/Content/ParkingMap/Content/ParkingLevelInfoPanel/ParkingLevelPlayButton"));
    ASSERT_TRUE(game.world.RunUntil([] { return SceneDeterminer::SceneType() == SceneType::Game; }, 60));
    EXPECT_EQ(Active(), "Map_City");
    // Entering the level drops the menu together with the two scenes loaded beside it; one left
    // behind would still be found by name.
    EXPECT_EQ(SceneManager::GetSceneByName("Garage_CarStore"), nullptr);
    EXPECT_EQ(SceneManager::GetSceneByName("Garage_Tuning"), nullptr);
    EXPECT_EQ(SceneManager::GetSceneByName("MainMenu"), nullptr);
    EXPECT_EQ(GameModeManager::Instance()->gameMode, GameModeManager::GameMode::PARKING);
    ASSERT_NE(ParkingManager::Instance(), nullptr);
    EXPECT_EQ(ParkingManager::Instance()->gameObject().scene().name(), "Map_City");
}
