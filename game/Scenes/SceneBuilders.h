#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

class CurrencyTransaction;
class InGameTutorialManager;
class MultiplayerAdManager;

// What an editor would have authored for each scene: builders only create and wire objects.
void BuildStartupScene(engine::Scene& scene);
void BuildSplashScene(engine::Scene& scene);
void BuildMainMenuScene(engine::Scene& scene);
// The car store's and tuning's surroundings, loaded beside the main menu.
void BuildCarStoreGarageScene(engine::Scene& scene);
void BuildTuningGarageScene(engine::Scene& scene);
void BuildCityMapScene(engine::Scene& scene);
void BuildMountainMapScene(engine::Scene& scene);
void BuildRaceTrackMapScene(engine::Scene& scene);
void BuildLoadingScene(engine::Scene& scene);

// The main menu's shared confirm-spending popup under its canvas, hidden until a purchase asks.
CurrencyTransaction& AddCurrencyTransaction(engine::GameObject& canvas);

// A map scene's first-drive tutorial (how to steer, which gas pedal) over its driving interface,
// the root object "DriveControlsCanvas" already in the scene.
InGameTutorialManager& AddInGameTutorial(engine::Scene& scene);

// A map scene's multiplayer advert countdown with its text over the game view, hidden until the
// last seconds of the period.
MultiplayerAdManager& AddMultiplayerAdManager(engine::Scene& scene);
