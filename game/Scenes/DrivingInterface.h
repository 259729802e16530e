#pragma once
#include "Game/MapTemplate.h"
#include "engine/core/Scene.h"

// The driving interface of a map scene: the driving control buttons, the parking-sensor display
// (in the hub's sensor root) and the mini-map of the map with its safe area. The map itself must
// be built into the scene first: the mini-map's picture is drawn from it.
void AddDrivingInterface(engine::Scene& scene, const MapTemplate& map);
