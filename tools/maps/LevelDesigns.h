#pragma once
// The parking and drift levels, laid out against the maps they are played on: the same levels on
// every run. Each level is checked against its map: everything inside the area, no bay or finish on
// an obstacle, and a straight, free way for a car from the spawn to each bay in turn (or along the
// course to the finish).
#include <string>
#include <vector>

#include "MapModel.h"

namespace mapgen {

constexpr int kDriftLevelCount = 20;

// The widest and longest car of the catalogue, with a little room: every bay must take it.
constexpr float kLargestCarWidth = 2.1f;
constexpr float kLargestCarLength = 5.5f;
// Half the width of the way a car needs to drive from one place to the next.
constexpr float kCarHalfWay = 1.1f;
// The width of a bay's painted border lines.
constexpr float kBorderLine = 0.15f;

// A bay: its centre on the ground, its heading and the size of its inside (the border lines lie
// just outside it).
struct Bay {
    Vector3 center;
    float yaw = 0;
    float width = 3, length = 6;
    // The inside and its border lines as one footprint.
    Box Footprint() const;
};

struct ParkingLevelModel {
    int levelNumber = 1;
    // The map the level is played on ("CITY", "MOUNTAIN" or "RACETRACK").
    std::string map;
    // 0 Tutorial .. 6 Hardcore.
    int difficulty = 0;
    Pose spawn;
    std::vector<Bay> bays;
    std::vector<Box> cones;
};

struct DriftLevelModel {
    int levelNumber = 1;
    std::string map;
    Pose spawn;
    // The way from the spawn to the finish, on the course's centre line.
    std::vector<Vector3> course;
    // A trigger across the road at the end of the course.
    Box finish;
    int scoreGoal = 10000;
    int time = 60;
};

// Levels 1 to 100, each on the map ParkingLevelMaps() names for it.
std::vector<ParkingLevelModel> ParkingLevels();
// Levels 1 to 20.
std::vector<DriftLevelModel> DriftLevels();
// The map of every drift level by level index.
std::vector<std::string> DriftLevelMaps();

// What is wrong with a level on its map; empty when it is playable.
std::vector<std::string> CheckParkingLevel(const ParkingLevelModel& level, const MapModel& map);
std::vector<std::string> CheckDriftLevel(const DriftLevelModel& level, const MapModel& map);

// The model of a map by the names the levels use.
const MapModel& MapNamed(const std::string& map);

}  // namespace mapgen
