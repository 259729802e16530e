#pragma once
// The three maps of the game, laid out in code: the same models on every run.
#include <string>
#include <vector>

#include "MapModel.h"

namespace mapgen {

// City blocks with streets and crossings, open lots, ring roads with traffic and a dead-end spur.
MapModel CityMap();
// A road climbing a slope in hairpin bends from a valley plaza to a summit plaza, with traffic.
MapModel MountainMap();
// A closed race track between barriers; no traffic.
MapModel RaceTrackMap();

std::vector<MapModel> AllMaps();

// The map of every parking level by level index ("CITY", "MOUNTAIN" or "RACETRACK").
std::vector<std::string> ParkingLevelMaps();
constexpr int kParkingLevelCount = 100;

}  // namespace mapgen
