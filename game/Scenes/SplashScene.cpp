#include "Native/PluginCenter.h"
#include "Scenes/PersistentManagers.h"
#include "Scenes/SceneBuilders.h"
#include "SystemsAndManagers/SaveSystem/SaveSystem.h"
#include "Utilities/MainThreadDispatcher.h"
#include "WebServer/WebServerCommunication.h"
#include "engine/core/GameObject.h"

void BuildSplashScene(engine::Scene& scene) {
    // The dispatcher must exist before the first background task of the splash completes.
    auto& dispatcher = scene.CreateObject("MainThreadDispatcher").AddComponent<MainThreadDispatcher>();
    dispatcher.isDontDestroyOnLoad = true;
    auto& analytics = scene.CreateObject("PluginCenter").AddComponent<PluginCenter>();
    analytics.isDontDestroyOnLoad = true;
    auto& saveSystem = scene.CreateObject("SaveSystem").AddComponent<SaveSystem>();
    saveSystem.isDontDestroyOnLoad = true;
    auto& webServer = scene.CreateObject("WebServerCommunication").AddComponent<WebServerCommunication>();
    webServer.isDontDestroyOnLoad = true;
    AddPersistentManagers(scene);
}
