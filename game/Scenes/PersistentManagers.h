#pragma once
#include "engine/core/Scene.h"

class SceneLoader;

// The scene loader with its loading screen (hidden until a scene change shows it), surviving scene
// changes; one of the persistent managers.
SceneLoader& AddSceneLoader(engine::Scene& scene);

// The managers that are made once, in the splash scene, and survive every scene change.
void AddPersistentManagers(engine::Scene& scene);

// Everything the splash scene makes that outlives it, in the splash's order: the main-thread
// dispatcher first (it must exist before the splash's first background task completes), the
// analytics hub, the save system, the web-server client, then the persistent managers.
void AddSplashManagers(engine::Scene& scene);
