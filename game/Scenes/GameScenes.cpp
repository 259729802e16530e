/*
 * Puts the start-up, menu, map, loading and garage scenes into SceneManager under a name, a fixed
 * build index and the function that builds the scene. RegisterGameScenes runs the template
 * registration first, so the templates are in place before SceneManager learns of a scene that
 * instantiates them.
 */
#include "Scenes/GameScenes.h"

#include "Car/CarTemplates.h"
#include "Game/LevelTemplates.h"
#include "Scenes/AccountWindows.h"
#include "Scenes/DailySystemsWindows.h"
#include "Scenes/GarageWindows.h"
#include "Scenes/RoomWindows.h"
#include "Scenes/SceneBuilders.h"
#include "SystemsAndManagers/WindowTemplates.h"
#include "engine/core/SceneManager.h"

void RegisterGameTemplates() {
    RegisterWindowTemplates();
    DailySystemsWindows::RegisterTemplates();
    AccountWindows::RegisterTemplates();
    RoomWindows::RegisterTemplates();
    CarTemplates::EnsureRegistered();
    LevelTemplates::Register();
}

void RegisterGameScenes() {
    using engine::SceneManager;
    RegisterGameTemplates();
    SceneManager::Register("Startup", GameScenes::Startup, BuildStartupScene);
    SceneManager::Register("SplashScreen", GameScenes::SplashScreen, BuildSplashScene);
    SceneManager::Register("MainMenu", GameScenes::MainMenu, BuildMainMenuScene);
    SceneManager::Register("Map_City", GameScenes::MapCity, BuildCityMapScene);
    SceneManager::Register("Map_Mountain", GameScenes::MapMountain, BuildMountainMapScene);
    SceneManager::Register("Map_RaceTrack", GameScenes::MapRaceTrack, BuildRaceTrackMapScene);
    SceneManager::Register("LoadingScene", GameScenes::LoadingScene, BuildLoadingScene);
    // The two garage scenes take their names from GarageWindows because AddGarage names the
    // loader's child objects with the same constants; a literal here could drift from them.
    SceneManager::Register(GarageWindows::kCarStoreSceneName, GameScenes::GarageCarStore,
                           BuildCarStoreGarageScene);
    SceneManager::Register(GarageWindows::kTuningSceneName, GameScenes::GarageTuning, BuildTuningGarageScene);
}
