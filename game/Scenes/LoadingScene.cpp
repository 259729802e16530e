#include "Scenes/SceneBuilders.h"

// Nearly empty on purpose: the old scene's memory is released while it shows.
void BuildLoadingScene(engine::Scene&) {}
