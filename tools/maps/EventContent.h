#pragma once
// The event data of the map files and the event level templates the game spawns
// ("Events/TimeEventLevels/TimeEvent_1", "Events/ParkourEventLevels/ParkourEvent_1",
// "Events/CheckpointEventLEvels/CheckpointEvent_1"): each level holds its course for every map, in
// the model form of the maps, with its time limits.
#include <string>
#include <vector>

#include "CarContent.h"
#include "EventDesigns.h"
#include "engine/core/Json.h"

namespace mapgen {

using cargen::GeneratedFile;

// The "events" section of a map file: its areas, speed checks and mystery pickups.
engine::Json MapEvents(const MapModel& map);

// The folder of a kind's levels, as the game loads them.
std::string EventLevelFolder(const std::string& kind);

GeneratedFile EventLevelFile(const EventLevelModel& level);
std::vector<GeneratedFile> GenerateEventContent();

}  // namespace mapgen
