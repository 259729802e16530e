#pragma once
// The parking and drift level templates the game spawns ("ParkingLevels/Level_1",
// "DriftLevels/Drift_Level_1"), as data assets in the model form of the maps, and the drift levels'
// map table.
#include <vector>

#include "CarContent.h"
#include "LevelDesigns.h"

namespace mapgen {

using cargen::GeneratedFile;

GeneratedFile ParkingLevelFile(const ParkingLevelModel& level);
GeneratedFile DriftLevelFile(const DriftLevelModel& level);

// Every level file and "DriftLevelMaps.json", the same bytes on every run.
std::vector<GeneratedFile> GenerateLevelContent();

}  // namespace mapgen
