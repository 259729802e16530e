#pragma once
// The map data files the game builds its map scenes from, and the parking levels' map table.
#include <string>
#include <vector>

#include "CarContent.h"
#include "MapModel.h"

namespace mapgen {

using cargen::GeneratedFile;

// The data of one map: the model form the game reads (materials, meshes and an object tree with
// colliders) and the map's own sections (area, spawn points, traffic, parents).
GeneratedFile MapFile(const MapModel& map);

// Every map file and "ParkingLevelMaps.json", the same bytes on every run.
std::vector<GeneratedFile> GenerateMapContent();

// Folders whose every file the generator owns.
std::vector<std::string> GeneratedFolders();

}  // namespace mapgen
