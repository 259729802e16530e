#pragma once
#include "engine/core/Scene.h"

// What every scene that is driven in carries: the vehicles' scene manager, the follow camera with
// the main camera, and the on-screen drive controls.
void AddDrivingObjects(engine::Scene& scene);
