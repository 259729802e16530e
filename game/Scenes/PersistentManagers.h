#pragma once
#include "engine/core/Scene.h"

// The managers that are made once, in the splash scene, and survive every scene change.
void AddPersistentManagers(engine::Scene& scene);
