#include "Scenes/GameScenes.h"

#include "Car/CarTemplates.h"
#include "Game/LevelTemplates.h"
#include "Scenes/DailySystemsWindows.h"
#include "Scenes/SceneBuilders.h"
#include "SystemsAndManagers/WindowTemplates.h"
#include "engine/core/SceneManager.h"

void RegisterGameScenes() {
    using engine::SceneManager;
    RegisterWindowTemplates();
    DailySystemsWindows::RegisterTemplates();
    CarTemplates::EnsureRegistered();
    LevelTemplates::Register();
    SceneManager::Register("Startup", GameScenes::Startup, BuildStartupScene);
    SceneManager::Register("SplashScreen", GameScenes::SplashScreen, BuildSplashScene);
    SceneManager::Register("MainMenu", GameScenes::MainMenu, BuildMainMenuScene);
    SceneManager::Register("Map_City", GameScenes::MapCity, BuildCityMapScene);
    SceneManager::Register("Map_Mountain", GameScenes::MapMountain, BuildMountainMapScene);
    SceneManager::Register("Map_RaceTrack", GameScenes::MapRaceTrack, BuildRaceTrackMapScene);
    SceneManager::Register("LoadingScene", GameScenes::LoadingScene, BuildLoadingScene);
}
