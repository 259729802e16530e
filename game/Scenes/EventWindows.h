#pragma once
// The free-drive events of a map scene: the event manager with the map's event areas, speed-check
// areas and mystery pickups, the parents the event levels are spawned under, and the event prompt,
// result, fail and speed-check screens and the mystery-reward banner.
#include "engine/core/Scene.h"

class InGameManager;
class MapTemplate;

namespace EventWindows {

// After the map's parents exist (the roots named in the map data) and the in-game screen buttons
// that serve the event screens' buttons.
void AddToMapScene(engine::Scene& scene, const MapTemplate& map, InGameManager& hub);

}  // namespace EventWindows
