/*
 * Builds the car store and tuning garages as separate scenes, each a root object whose child holds
 * the floor made by GarageWindows.
 */
#include <string>

#include "MainMenu/GarageType.h"
#include "MainMenu/OnActiveSceneChanged.h"
#include "Scenes/GarageWindows.h"
#include "Scenes/SceneBuilders.h"
#include "engine/core/GameObject.h"

namespace {
// A garage's surroundings, shown while the garage's scene is the active one.
void BuildGarageScene(engine::Scene& scene, GarageType garage) {
    engine::GameObject& root = scene.CreateObject(std::string(EnumName(garage).value_or("")) + "Garage");
    engine::GameObject& surroundings = root.CreateChild("Surroundings");
    GarageWindows::AddSurroundings(surroundings, garage);
    // The component sits on the root, not on the surroundings it switches, so hiding them leaves
    // it active.
    root.AddComponent<OnActiveSceneChanged>().isActiveOpenObject = &surroundings;
}
}  // namespace

void BuildCarStoreGarageScene(engine::Scene& scene) {
    BuildGarageScene(scene, GarageType::CarStore);
}

void BuildTuningGarageScene(engine::Scene& scene) {
    BuildGarageScene(scene, GarageType::Tuning);
}
