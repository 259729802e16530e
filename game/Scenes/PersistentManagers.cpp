/*
 * Creates the long-lived managers as root objects whose component is marked to survive scene
 * changes. AddSplashManagers makes four of them and then calls AddPersistentManagers, which starts
 * with the scene loader and its loading screen. Objects come into being in the order of the calls.
 * No step looks for an existing manager, so a second call would make a second set.
 */
#include "Scenes/PersistentManagers.h"

#include "Core/SceneLoader.h"
#include "Native/ADSManager.h"
#include "Native/LocalNotificationManager.h"
#include "Native/PluginCenter.h"
#include "Network/GameNetworkManager.h"
#include "Network/NetworkEventListener.h"
#include "Scenes/DailySystemsWindows.h"
#include "Scenes/LevelUpPanel.h"
#include "Scenes/SceneWidgets.h"
#include "SystemsAndManagers/DefaultSettings.h"
#include "SystemsAndManagers/GameModeManager.h"
#include "SystemsAndManagers/LanguageManager.h"
#include "SystemsAndManagers/RemoteConfigManager.h"
#include "SystemsAndManagers/SaveSystem/SaveSystem.h"
#include "Utilities/MainThreadDispatcher.h"
#include "WebServer/WebServerCommunication.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {
namespace ui = engine::ui;
using SceneWidgets::Label;

// The mark is set once AddComponent has returned, so code that runs while the component is being
// added does not see it yet.
template <typename T>
T& Persistent(engine::Scene& scene, const char* name) {
    auto& component = scene.CreateObject(name).AddComponent<T>();
    component.isDontDestroyOnLoad = true;
    return component;
}
}  // namespace

SceneLoader& AddSceneLoader(engine::Scene& scene) {
    auto& root = scene.CreateObject("SceneLoader");
    auto& loader = root.AddComponent<SceneLoader>();
    loader.isDontDestroyOnLoad = true;

    // The canvas is a child of the loader's object, so the loading screen stays alive with the
    // loader while the scenes change beneath it.
    auto& canvasObject = root.CreateChild("LoadingCanvas");
    auto& canvas = canvasObject.AddComponent<ui::Canvas>();
    canvas.SetSortingOrder(100);  // over every menu
    auto& background = canvasObject.CreateChild("Background");
    ui::RectTransform::Of(background).StretchToParent();
    loader.backgroundImage = &background.AddComponent<ui::Image>();
    auto& logo = canvasObject.CreateChild("Logo");
    ui::RectTransform::Of(logo).SetAnchoredPosition({0, 300});
    ui::RectTransform::Of(logo).SetSizeDelta({600, 200});
    loader.varnholtLogo = &logo.AddComponent<ui::Image>();
    loader.loadingText = &Label(canvasObject, "LoadingText", {0, -420}, {1200, 80}, 48);
    loader.mapNameText = &Label(canvasObject, "MapNameText", {0, -240}, {1200, 80}, 40);
    loader.gameModeText = &Label(canvasObject, "GameModeText", {0, -300}, {1200, 80}, 40);
    // The three backgrounds are prepared here, but the background image is given none of them yet.
    loader.citySprite = ui::MakeSprite("LoadingCity", {1920, 1080});
    loader.mountainSprite = ui::MakeSprite("LoadingMountain", {1920, 1080});
    loader.racetrackSprite = ui::MakeSprite("LoadingRaceTrack", {1920, 1080});
    loader.loadingCanvas = &canvasObject;
    // Only the canvas is switched off. The loader sits on the parent, which stays active, and can
    // show the canvas again through `loadingCanvas`.
    canvasObject.SetActive(false);
    return loader;
}

void AddPersistentManagers(engine::Scene& scene) {
    AddSceneLoader(scene);
    Persistent<LanguageManager>(scene, "LanguageManager");
    Persistent<RemoteConfigManager>(scene, "RemoteConfigManager");
    // The right side of an assignment is evaluated first, so the maps are loaded before the
    // manager's object is created.
    Persistent<GameModeManager>(scene, "GameModeManager").parkingLevelMaps =
        GameModeManager::LoadParkingLevelMaps();
    Persistent<DefaultSettings>(scene, "DefaultSettings");
    Persistent<ADSManager>(scene, "ADSManager");
    Persistent<LocalNotificationManager>(scene, "LocalNotificationManager");
    Persistent<NetworkEventListener>(scene, "NetworkEventListener");
    Persistent<GameNetworkManager>(scene, "GameNetworkManager");
    DailySystemsWindows::AddDailyMissionsManager(scene);
    LevelUpPanel::AddUserLevelSystem(scene);
}

// The first four exist by the time AddPersistentManagers runs, so the managers made there can
// count on them.
void AddSplashManagers(engine::Scene& scene) {
    Persistent<MainThreadDispatcher>(scene, "MainThreadDispatcher");
    Persistent<PluginCenter>(scene, "PluginCenter");
    Persistent<SaveSystem>(scene, "SaveSystem");
    Persistent<WebServerCommunication>(scene, "WebServerCommunication");
    AddPersistentManagers(scene);
}
