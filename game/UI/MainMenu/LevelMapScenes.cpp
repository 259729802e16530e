/*
 * Asks InGameManager for the map's scene name and passes it to SceneLoader, which has to exist by
 * then.
 */
#include "UI/MainMenu/LevelMapScenes.h"

#include "Core/SceneLoader.h"
#include "SystemsAndManagers/InGameManager.h"

namespace LevelMapScenes {

void Load(GameModeManager::Map map) {
    engine::Ref<SceneLoader>(SceneLoader::Instance())
        .deref()
        .ChangeScene(InGameManager::GetNextSceneName(static_cast<int>(map)));
}

}  // namespace LevelMapScenes
