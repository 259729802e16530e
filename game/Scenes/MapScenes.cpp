#include "Scenes/DrivingObjects.h"
#include "Scenes/SceneBuilders.h"
#include "Scenes/SoundObjects.h"
#include "SystemsAndManagers/InGameManager.h"
#include "SystemsAndManagers/SettingsApplier.h"
#include "engine/core/GameObject.h"

namespace {
void BuildMapScene(engine::Scene& scene, bool cityAmbience) {
    scene.CreateObject("InGameManager").AddComponent<InGameManager>();
    AddDrivingObjects(scene);
    AddSoundEffects(scene);
    AddMenuMusic(scene);  // plays in drift games only
    if (cityAmbience) AddCityAmbience(scene);
    scene.CreateObject("SettingsApplier").AddComponent<SettingsApplier>();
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
