#pragma once
#include "engine/core/Component.h"

// A free-drive event of a map: which kind it is. The event area carries it.
class InGameEvents : public engine::Component {
public:
    enum class Event : int { TimeEvent = 0, ParkourEvent = 1, CheckpointEvent = 2, SpeedCheckEvent = 3 };

    Event _event = Event::TimeEvent;
};
