#pragma once
#include "engine/core/Component.h"

// Marks a place a car may be put, with the game mode (a GameModeManager::GameMode value) it
// belongs to.
class SpawnPoint : public engine::Component {
public:
    int _gameMode = 0;
};
