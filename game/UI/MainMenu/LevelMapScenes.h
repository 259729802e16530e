#pragma once
#include "SystemsAndManagers/GameModeManager.h"

// The map scenes the level lists start their levels in.
namespace LevelMapScenes {

// Loads the map's scene (the hub's scene of that map) behind the loading screen.
void Load(GameModeManager::Map map);

}  // namespace LevelMapScenes
