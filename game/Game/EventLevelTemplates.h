#pragma once
// The event level templates ("Events/TimeEventLevels/TimeEvent_1",
// "Events/ParkourEventLevels/ParkourEvent_1", "Events/CheckpointEventLEvels/CheckpointEvent_1"):
// each data asset holds a course for every map, and a copy is built with the course of the map
// being played. A checkpoint race's checkpoints carry the time they give.
#include <string>
#include <vector>

#include "Game/EventLevel.h"

namespace EventLevelTemplates {

// The template path of a kind's level n.
std::string PathOf(EventLevel::EventMode mode, int levelNumber);

// Registers every event level whose data asset exists (counted from 1 without a gap).
void Register();

// The authored levels of the three kinds with their time limits on a map scene ("Map_City"), in
// level order: what the map's event manager offers.
std::vector<EventLevel> LevelsOn(const std::string& mapScene);

}  // namespace EventLevelTemplates
