#include "Native/InGameAdManager.h"
#include "Native/MultiplayerAdManager.h"
#include "Scenes/SceneBuilders.h"
#include "Scenes/SceneWidgets.h"
#include "Scenes/SoundObjects.h"
#include "SystemsAndManagers/InGameManager.h"
#include "SystemsAndManagers/SettingsApplier.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace {
// The multiplayer advert countdown with its text over the game view, hidden until the last seconds.
void AddMultiplayerAdManager(engine::Scene& scene) {
    auto& canvas = scene.CreateObject("AdsCanvas");
    canvas.AddComponent<engine::ui::Canvas>().SetSortingOrder(50);
    auto& text = SceneWidgets::Label(canvas, "InformationText", {0, 420}, {600, 80}, 44);
    text.gameObject().SetActive(false);
    auto& countdown = scene.CreateObject("MultiplayerAdManager").AddComponent<MultiplayerAdManager>();
    countdown.screenShowTime = 10;
    countdown.InformationText = &text;
}

void BuildMapScene(engine::Scene& scene, bool cityAmbience) {
    scene.CreateObject("InGameManager").AddComponent<InGameManager>();
    AddSoundEffects(scene);
    AddMenuMusic(scene);  // plays in drift games only
    if (cityAmbience) AddCityAmbience(scene);
    scene.CreateObject("SettingsApplier").AddComponent<SettingsApplier>();
    AddMultiplayerAdManager(scene);
    scene.CreateObject("InGameAdManager").AddComponent<InGameAdManager>();
}
}  // namespace

void BuildCityMapScene(engine::Scene& scene) {
    BuildMapScene(scene, true);
}
void BuildMountainMapScene(engine::Scene& scene) {
    BuildMapScene(scene, false);
}
void BuildRaceTrackMapScene(engine::Scene& scene) {
    BuildMapScene(scene, false);
}
