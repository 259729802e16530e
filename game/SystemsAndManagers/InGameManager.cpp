#include "SystemsAndManagers/InGameManager.h"

#include "Core/Initializer.h"
#include "Core/SceneDeterminer.h"
#include "Scenes/GameScenes.h"
#include "engine/core/SceneManager.h"

void InGameManager::Awake() {
    SetInstance();
    SceneDeterminer::SetSceneType(SceneType::Game);
    if (!Initializer::Initialized) engine::SceneManager::LoadScene(GameScenes::Startup);
}
