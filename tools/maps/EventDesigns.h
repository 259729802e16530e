#pragma once
// The free-drive events of the city and mountain maps, laid out against the maps: the areas that
// offer the timed events, the speed-check areas, the mystery pickups (in the order the saved finds
// refer to them by), and the levels of the three timed kinds with one course on each map. The same
// content on every run; each course is checked against its map.
#include <string>
#include <vector>

#include "MapModel.h"

namespace mapgen {

constexpr int kEventLevelsPerKind = 5;
// The kinds of timed events as the game names them.
inline const std::vector<std::string> kEventKinds = {"TimeEvent", "ParkourEvent", "CheckpointEvent"};

// A trigger the car drives into: a timed event's area or a speed check.
struct EventAreaModel {
    std::string name;
    // "TimeEvent", "ParkourEvent", "CheckpointEvent" or "SpeedCheckEvent".
    std::string kind;
    Pose pose;
    Vector3 size{12, 6, 12};
    // Speed checks only, in km/h.
    int requiredSpeed = 0;
};

struct MysteryRewardModel {
    std::string name;
    // "Cash", "Gold" or "Exp".
    std::string reward;
    int amount = 0;
    Vector3 position;
};

// A gate across the road: a checkpoint, or the finish.
struct Gate {
    Pose pose;
    float width = 14;
};

// One level's course on one map: where the car starts, the way a car drives (the start first), the
// checkpoints in order with the finish last, obstacles, and the time limit of a time trial.
struct EventCourse {
    std::string map;  // "Map_City" or "Map_Mountain"
    Pose start;
    std::vector<Vector3> way;
    std::vector<Gate> gates;
    std::vector<Box> obstacles;
    int time = 0;
};

struct EventLevelModel {
    std::string kind;
    int levelNumber = 1;
    // The course on each map, the city's first.
    std::vector<EventCourse> courses;
    std::string Id() const { return kind + "_" + std::to_string(levelNumber); }
};

// The map's event areas (timed kinds), speed checks and mystery pickups; none on the race track.
std::vector<EventAreaModel> EventAreas(const MapModel& map);
std::vector<EventAreaModel> SpeedChecks(const MapModel& map);
std::vector<MysteryRewardModel> MysteryRewards(const MapModel& map);

// Levels 1 to kEventLevelsPerKind of every timed kind.
std::vector<EventLevelModel> EventLevels();

// What is wrong with a course on its map; empty when a car can drive it.
std::vector<std::string> CheckEventCourse(const std::string& id, const EventCourse& course,
                                          const MapModel& map);

}  // namespace mapgen
