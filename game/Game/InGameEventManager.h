#pragma once
#include <functional>

#include "Utilities/SingletonComponent.h"
#include "engine/core/Delegate.h"

class CarCollisionAndTriggerManager;
class CheckpointEventInterface;
class InGameEvents;
class InGameScreenButtons;
class TimeEventInterface;
namespace engine {
class Collider;
}

// The free-drive events of a map scene.
class InGameEventManager : public SingletonComponent<InGameEventManager> {
public:
    using ChangeTimeText = engine::Delegate<float /*time*/>;
    using CloseEventInterface = engine::Delegate<>;
    using ChangeCheckpointsText = engine::Delegate<int /*currentCheckpoint*/, int /*totalCheckpoint*/>;

    // What the event interfaces show: the running event's clock, its checkpoints, and the end of a
    // time trial.
    ChangeTimeText changeTimeTextTimeEvent;
    CloseEventInterface closeTimeInterface;
    ChangeTimeText changeTimeTextCheckpointEvent;
    ChangeCheckpointsText changeCheckpointsText;

    // The interfaces' start countdowns start the event's clock through these.
    void SubscribeTimeEventInterface(TimeEventInterface& timeEventInterface);
    void UnsubscribeTimeEventInterface(TimeEventInterface& timeEventInterface);
    void SubscribeCheckpointInterface(CheckpointEventInterface& checkpointEventInterface);
    void UnsubscribeCheckpointInterface(CheckpointEventInterface& checkpointEventInterface);
    // The start countdown of a time trial or checkpoint event has ended.
    virtual void StartTimeEvent(InGameEvents& eventInfo);
    virtual void StartCheckpointEvent();

    // Adds or removes CheckWhichEventsCheckpoint on the car's checkpoint list and
    // OnParkourEventCompleted on its parkour-finish list.
    void SubscribeCarCollisionAndTriggerManager(CarCollisionAndTriggerManager& triggerManager);
    void UnsubscribeCarCollisionAndTriggerManager(CarCollisionAndTriggerManager& triggerManager);

    // The car passed a checkpoint; the running event decides what it means.
    virtual void CheckWhichEventsCheckpoint(engine::Collider& checkpoint);
    // The car crossed a parkour course's finish line.
    virtual void OnParkourEventCompleted(engine::Collider& finishLine);

    // The event level spawned now; 0 when none is.
    int currentlyPlayingEvent = 0;
    // Removes the spawned event level, then calls back.
    void DestroyEventLevel(std::function<void()> callback);
    // Adds or removes DestroyEventLevel on the screen buttons' leave-event list.
    void SubscribeInGameScreenButtons(InGameScreenButtons& screenButtons);
    void UnsubscribeInGameScreenButtons(InGameScreenButtons& screenButtons);
};
