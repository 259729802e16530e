#include "Scenes/SceneBuilders.h"
#include "engine/core/GameObject.h"

void BuildCityMapScene(engine::Scene&) {}
void BuildMountainMapScene(engine::Scene&) {}
void BuildRaceTrackMapScene(engine::Scene&) {}
