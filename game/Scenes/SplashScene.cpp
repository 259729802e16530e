#include "Native/PluginCenter.h"
#include "Scenes/PersistentManagers.h"
#include "Scenes/SceneBuilders.h"
#include "Utilities/MainThreadDispatcher.h"
#include "engine/core/GameObject.h"

void BuildSplashScene(engine::Scene& scene) {
    // The dispatcher must exist before the first background task of the splash completes.
    auto& dispatcher = scene.CreateObject("MainThreadDispatcher").AddComponent<MainThreadDispatcher>();
    dispatcher.isDontDestroyOnLoad = true;
    auto& analytics = scene.CreateObject("PluginCenter").AddComponent<PluginCenter>();
    analytics.isDontDestroyOnLoad = true;
    AddPersistentManagers(scene);
}
