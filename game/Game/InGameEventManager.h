#pragma once
#include <functional>
#include <string>
#include <vector>

#include "Game/EventLevel.h"
#include "Game/InGameEvents.h"
#include "SystemsAndManagers/InGamePartner.h"
#include "SystemsAndManagers/SettingsPreferences.h"
#include "Utilities/SingletonComponent.h"
#include "engine/core/Delegate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

class CarCollisionAndTriggerManager;
class CheckpointEventInterface;
class InGameScreenButtons;
class TimeEventInterface;
namespace engine {
class Collider;
}

// The free-drive events of a map scene: it owns the event areas, the speed-check areas and the
// mystery pickups, offers the next level of a timed event when the car enters its area, spawns and
// removes the event's level, runs the time trials, checkpoint races, parkour courses and speed
// checks, and reports their outcomes to the hub after a flare.
class InGameEventManager : public SingletonComponent<InGameEventManager>, public InGamePartner {
public:
    // Checkpoint races: the clock's starting time and the most it may hold.
    static constexpr float kCheckpointTimerFirstTime = 9.0f;
    // At most this many unfound mystery pickups are out at a time.
    static constexpr int kMaxActiveMysteryRewards = 35;
    // A passed speed check hides after this many seconds of real time and is back after the second.
    static constexpr float kSpeedCheckHideDelay = 3.0f;
    static constexpr float kSpeedCheckShowDelay = 45.0f;

    using OnSpeedEvent = engine::Delegate<float /*requiredSpeed*/, bool /*isSuccessed*/, int /*rewardMoney*/>;
    using EventFlare = engine::Delegate<int /*which*/, std::function<void()> /*callback*/>;
    using ChangeTimeText = engine::Delegate<float /*time*/>;
    using CloseEventInterface = engine::Delegate<>;
    using ChangeCheckpointsText = engine::Delegate<int /*currentCheckpoint*/, int /*totalCheckpoint*/>;
    using EventFinished = engine::Delegate<InGameEvents::Event /*eventType*/, int /*reward*/,
                                           int /*expReward*/, const std::string& /*timeString*/>;
    using OnEventFail = engine::Delegate<InGameEvents::Event /*eventType*/>;

    // ---- Scene data.
    engine::Ref<engine::GameObject> eventAreasParent;
    engine::Ref<engine::GameObject> speedCheckAreasParent;
    engine::Ref<engine::GameObject> mysteryRewardsParent;
    engine::Ref<engine::Transform> checkpointLevelsParent;
    engine::Ref<engine::Transform> timeLevelsParent;
    engine::Ref<engine::Transform> parkourLevelsParent;
    std::vector<EventLevel> eventLevels;

    // ---- State.
    // The spawned level: 0 none, 1 checkpoint, 2 time, 3 parkour.
    int currentlyPlayingEvent = 0;
    int requiredSpeed = 0;
    float checkpointTimerFirstTime = kCheckpointTimerFirstTime;
    std::vector<engine::Ref<engine::GameObject>> checkpointEventCheckpoints;
    int checkpointCurrentCheckpoint = 0;
    float checkpointEventTimeCounter = 0;
    bool isStartedCheckpointEvent = false;
    float timeEventTimeCounter = 0;
    int timeEventCurrentCheckpoint = 0;
    std::vector<engine::Ref<engine::GameObject>> timeEventCheckpoints;
    bool isStartedTimeEvent = false;
    engine::Ref<InGameEvents> currentEventSettings;
    int eventReward = 0;
    int eventExp = 0;

    bool isSubscribedSpeedEventPopup = false;
    bool isSubscribedEventFlare = false;
    bool isSubscribedTimeEventInterface = false;
    bool isSubscribedCheckpointEventInterface = false;
    bool isSubscribedInGameManager = false;

    // ---- Notification lists.
    OnSpeedEvent onSpeedEvent;
    EventFlare eventFlare;
    ChangeTimeText changeTimeTextTimeEvent;
    ChangeTimeText changeTimeTextCheckpointEvent;
    ChangeCheckpointsText changeCheckpointsText;
    EventFinished eventFinished;
    OnEventFail eventFail;
    CloseEventInterface closeTimeInterface;

    // ---- Partners.
    Place PartnerPlace() const override { return Place::InGameEventManager; }
    // Adds or removes SpawnEventLevel, SpeedCheck and the three level choices on the hub's lists.
    void SubscribeInGameManager(InGameManager& inGameManager) override;
    void UnsubscribeInGameManager(InGameManager& inGameManager) override;
    // Adds or removes CheckWhichEventsCheckpoint on the car's checkpoint list and
    // OnParkourEventCompleted on its parkour-finish list.
    void SubscribeCarCollisionAndTriggerManager(CarCollisionAndTriggerManager& triggerManager);
    void UnsubscribeCarCollisionAndTriggerManager(CarCollisionAndTriggerManager& triggerManager);
    // The interfaces' start countdowns start the event's clock through these.
    void SubscribeTimeEventInterface(TimeEventInterface& timeEventInterface);
    void UnsubscribeTimeEventInterface(TimeEventInterface& timeEventInterface);
    void SubscribeCheckpointInterface(CheckpointEventInterface& checkpointEventInterface);
    void UnsubscribeCheckpointInterface(CheckpointEventInterface& checkpointEventInterface);

    // ---- Offering, spawning and removing levels.
    // The next level of the kind for the area (a random one once every level is done).
    void SetTimeEventInfo(engine::Collider& eventArea);
    void SetParkourEventInfo(engine::Collider& eventArea);
    void SetCheckpointEventInfo(engine::Collider& eventArea);
    // Hides the areas and spawns the area's level (or takes the one already there); none for a
    // speed check or a level that cannot be made.
    engine::GameObject* SpawnEventLevel(InGameEvents& eventInfo);
    // Removes the spawned level, shows the areas again and runs the callback; nothing (and no
    // callback) without a spawned level.
    void DestroyEventLevel(std::function<void()> callback);
    int GetCurrentlyPlayingEvent() const { return currentlyPlayingEvent; }
    // The speed-check areas' signs in the unit of the settings.
    void ChangeSpeedUnitTexts(SettingsPreferences::SpeedUnit speedUnit);

    // ---- Running events.
    virtual void StartTimeEvent(InGameEvents& eventInfo);
    virtual void StartCheckpointEvent();
    virtual void CheckWhichEventsCheckpoint(engine::Collider& checkpoint);
    void OnEnterCheckpoint(engine::Collider& checkpoint);
    void OnEnterTimeEventCheckpoint(engine::Collider& checkpoint);
    virtual void OnParkourEventCompleted(engine::Collider& finishLine);
    void SpeedCheck(engine::GameObject& speedCheck, float speed);

    // Adds or removes DestroyEventLevel on the screen buttons' leave-event list.
    void SubscribeInGameScreenButtons(InGameScreenButtons& screenButtons);
    void UnsubscribeInGameScreenButtons(InGameScreenButtons& screenButtons);

    // Shows the unfound pickups of the map, at most kMaxActiveMysteryRewards of them.
    void MysteryRewardOnOff();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Fills the area's offer from the level list; K is "TimeEvent", "ParkourEvent" or "CheckpointEvent".
    void SetEventInfo(engine::Collider& eventArea, const std::string& kind, bool timed);
    const EventLevel* FindLevel(const std::string& id) const;
    // Loads the level template under the parent and hands its rewards to the game-mode holder.
    engine::GameObject* LoadLevel(const std::string& path, engine::Transform& parent,
                                  InGameEvents& eventInfo);
    void SubscribePartners();
    void UnsubscribePartners();
    // The spawn of a parkour course takes its finish once.
    bool parkourFinishTaken_ = false;
    // Speed-check areas that paid and are not shown again yet.
    std::vector<engine::Ref<engine::GameObject>> paidSpeedChecks_;
    // The time-trial checkpoints entered in this run.
    std::vector<const engine::GameObject*> timeEventCheckpointsEntered_;
};
