#pragma once
#include "engine/core/Scene.h"

class UserLevelSystem;

// What an editor would have authored for the player level: the level system on an object of its
// own that survives scene changes, with the level-up panel on a canvas over the menus.
namespace LevelUpPanel {
constexpr int kSortingOrder = 50;

UserLevelSystem& AddUserLevelSystem(engine::Scene& scene);
}  // namespace LevelUpPanel
