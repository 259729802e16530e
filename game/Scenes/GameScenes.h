#pragma once

// Build indexes of the game's scenes.
namespace GameScenes {
constexpr int Startup = 0;
constexpr int SplashScreen = 1;
constexpr int MainMenu = 2;
constexpr int MapCity = 3;
constexpr int MapMountain = 4;
constexpr int MapRaceTrack = 5;
constexpr int LoadingScene = 6;
constexpr int GarageCarStore = 7;
constexpr int GarageTuning = 8;
}  // namespace GameScenes

// Registers every object template the scenes instantiate: the one list of them.
void RegisterGameTemplates();
// Registers every scene of the build list, and the templates.
void RegisterGameScenes();
