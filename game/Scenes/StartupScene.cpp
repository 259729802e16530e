/*
 * Builds a scene whose one object carries the Initializer component.
 */
#include "Core/Initializer.h"
#include "Scenes/SceneBuilders.h"
#include "engine/core/GameObject.h"

void BuildStartupScene(engine::Scene& scene) {
    scene.CreateObject("Initializer").AddComponent<Initializer>();
}
