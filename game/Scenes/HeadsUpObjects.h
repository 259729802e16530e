#pragma once
#include "engine/core/Scene.h"

class ParkingManager;

// The map scene's heads-up interfaces and effects, on a canvas of their own.
void AddHeadsUpObjects(engine::Scene& scene);
// The parking manager's bay textures and the drive controls' gear lever it reads.
void WireParkingManager(engine::Scene& scene, ParkingManager& parking);
