#pragma once
#include <string>

#include "Core/Cost.h"

// One authored level of a timed free-drive event, as the event manager lists it: its id
// ("TimeEvent_3") and, for a time trial, its time limit. Its reward and experience are the game
// data's entry under the id.
class EventLevel {
public:
    enum class EventMode : int { TimeEvent = 0, CheckpointEvent = 1, ParkourEvent = 2 };

    EventMode eventMode = EventMode::TimeEvent;
    std::string id;
    float eventTime = 0;

    // Fail with the table's missing-key error when the game data has no entry for the id.
    Cost EventReward() const;
    int EventEXP() const;
    float GetEventTimer() const { return eventTime; }
};
