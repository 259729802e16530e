#include "Scenes/SceneBuilders.h"
#include "engine/core/GameObject.h"

void BuildMainMenuScene(engine::Scene&) {}
