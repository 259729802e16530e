#pragma once
#include "engine/core/Scene.h"

// What an editor would have authored for the map scenes' level result and fail screens, the pause
// menu and the test-drive summary, with the screen buttons they share.
namespace ResultWindows {

// The screens on a canvas of their own, listed in the scene's screen manager (made when the scene
// has none); the driving buttons' pause button opens the pause menu.
void AddToMapScene(engine::Scene& scene);

}  // namespace ResultWindows
