#pragma once
#include <optional>

#include "Core/Cost.h"
#include "engine/core/Component.h"
#include "engine/core/RuntimeLocal.h"

// One free-drive event area of a map: a trigger tagged "EventSystem" whose kind (and, for a speed
// check, required speed) is set in the scene. The event manager fills in the level it offers when
// the car drives in: its number, reward, experience and, for a time trial, its time limit.
class InGameEvents : public engine::Component {
public:
    enum class Event : int { TimeEvent = 0, ParkourEvent = 1, CheckpointEvent = 2, SpeedCheckEvent = 3 };

    // The first area that woke, while it exists.
    static InGameEvents* Instance();

    Event freeDriveEvent = Event::TimeEvent;
    // Speed checks: the speed to reach, in km/h.
    int requiredSpeed = 0;
    std::optional<Cost> reward;
    int levelNumber = 1;
    int expReward = 0;
    // Time trials: the time limit in seconds.
    float time = 0;

    // A speed check without a reward of its own pays the game data's "SpeedCheckEvent_<speed>KMH"
    // entry (read each time); any other area without one gets 999 Money, kept from then on.
    Cost Reward();
    Cost GetReward() { return Reward(); }
    void SetReward(Cost value) { reward = value; }
    Event GetEvent() const { return freeDriveEvent; }
    void SetEvent(Event value) { freeDriveEvent = value; }
    int GetRequiredSpeed() const { return requiredSpeed; }
    void SetRequiredSpeed(int value) { requiredSpeed = value; }
    int GetLevelNumber() const { return levelNumber; }
    void SetLevelNumber(int value) { levelNumber = value; }
    int GetExpReward() const { return expReward; }
    void SetExpReward(int value) { expReward = value; }
    float GetTime() const { return time; }
    void SetTime(float value) { time = value; }

    // The kind's name ("TimeEvent", "ParkourEvent", "CheckpointEvent", "SpeedCheckEvent").
    static const char* EventName(Event kind);

    void Awake() override;
};
