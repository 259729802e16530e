#pragma once
#include <string>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"

class MysteryReward;
namespace engine {
class Collider;
class Transform;
struct Collision;
}  // namespace engine

// Turns the car's contacts into game events by the tags of the map's objects and the game mode.
// Each event goes out through one list that the map scene's partners fill and empty themselves: the
// car subscribes the partners present when it starts and unsubscribes them when it is destroyed. In
// the main menu the component switches itself off, so nothing it notices reaches anyone.
//
// The car is one object however many colliders it has: touching an object or entering a trigger
// counts when the first of the car's colliders meets it, leaving a trigger when the last one leaves.
class CarCollisionAndTriggerManager : public engine::Component {
public:
    // The map tags the car knows.
    static constexpr const char* kMapBorderTag = "MapBorder";
    static constexpr const char* kDriftFinishPointTag = "DriftFinishPoint";
    static constexpr const char* kEventSystemTag = "EventSystem";
    static constexpr const char* kCheckpointTag = "Checkpoint";
    static constexpr const char* kParkourFinishTag = "ParkourFinish";
    static constexpr const char* kMysteryRewardTag = "MysteryReward";
    static constexpr const char* kCrashIgnoreTag = "CrashIgnore";
    static constexpr const char* kTrafficCarTag = "TrafficCar";
    static constexpr const char* kTrafficTurnerTag = "TrafficTurner";

    // customSpawnPoint: the car always passes none.
    using OnExitMapBorders = engine::Delegate<engine::Transform* /*customSpawnPoint*/>;
    using OnCrashForParkingMode = engine::Delegate<const std::string& /*tag*/>;
    using OnFinishedDriftMode = engine::Delegate<>;
    using OnEnterEventArea = engine::Delegate<engine::Collider& /*area*/>;
    using OnEnterCheckpoint = engine::Delegate<engine::Collider& /*checkpoint*/>;
    using OnFinishedParkourMode = engine::Delegate<engine::Collider& /*finishLine*/>;
    using GetMysteryReward = engine::Delegate<MysteryReward& /*mysteryReward*/>;
    using OnExitEventArea = engine::Delegate<>;

    OnExitMapBorders onExitMapBorders;
    OnCrashForParkingMode onCrashForParkingMode;
    OnFinishedDriftMode onFinishedDriftMode;
    OnEnterEventArea onEnterEventArea;
    OnEnterCheckpoint onEnterCheckpoint;
    OnFinishedParkourMode onFinishedParkourMode;
    GetMysteryReward getMysteryReward;
    OnExitEventArea onExitEventArea;

    bool isSubscribedInGameManager = false;
    bool isSubscribedParkingManager = false;
    bool isSubscribedDriftManager = false;
    bool isSubscribedInGameEventManager = false;
    bool isSubscribedWorldEndPanel = false;

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    // Whether this car is the local player's car of the multiplayer room.
    bool IsLocalPlayerCar() const;
    // Free drive away from the race track, where the event areas are open.
    static bool EventAreasOpen();
    // How many of the car's colliders touch each object's collider, and are inside each trigger
    // (by instance id).
    std::unordered_map<int, int> touching_;
    std::unordered_map<int, int> inside_;
};
