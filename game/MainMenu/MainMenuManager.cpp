#include "MainMenu/MainMenuManager.h"

#include "Core/SceneDeterminer.h"
#include "engine/core/Time.h"

void MainMenuManager::Awake() {
    SingletonComponent<MainMenuManager>::Awake();
    engine::Time::SetTimeScale(1);
    SceneDeterminer::SetSceneType(SceneType::MainMenu);
}

void MainMenuManager::Start() {}
