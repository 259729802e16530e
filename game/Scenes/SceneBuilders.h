#pragma once
#include "engine/core/Scene.h"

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
