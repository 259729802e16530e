/*
 * Turns a car's raw collision and trigger callbacks into game events such as crashes, checkpoints
 * and rewards. A car has several colliders, so each callback first passes through a count kept per
 * touched collider, and only the first arrival or last departure goes on. The other object's tag
 * then picks the event, and for some events the active game mode decides whether it is raised.
 * Start hands the car to the managers present in the scene, which can listen from then on, and
 * OnDestroy takes it back from those that accepted it.
 */
#include "Car/CarCollisionAndTriggerManager.h"

#include "Core/SceneDeterminer.h"
#include "Game/DriftManager.h"
#include "Game/InGameEventManager.h"
#include "Game/MysteryReward.h"
#include "Game/ParkingManager.h"
#include "Game/WorldEndPanel.h"
#include "SystemsAndManagers/GameModeManager.h"
#include "SystemsAndManagers/InGameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"

namespace {
using GameMode = GameModeManager::GameMode;

// Counts one more of the car's colliders at `key`; true for the first.
bool Arrive(std::unordered_map<int, int>& counts, int key) {
    // A key not seen before starts at 0. If two of the car's colliders enter one trigger, the
    // count goes to 1 and then 2, and only the first call returns true.
    return ++counts[key] == 1;
}
// Counts one less; true when the last one has left.
bool Leave(std::unordered_map<int, int>& counts, int key) {
    auto it = counts.find(key);
    // An exit without a counted entry, such as one arriving after OnDisable emptied the maps, is
    // ignored and cannot drive a count below zero.
    if (it == counts.end()) return false;
    if (--it->second > 0) return false;
    // Erasing the entry at zero keeps the map down to what is touched now and lets the next
    // contact count as a first one.
    counts.erase(it);
    return true;
}

// False for every mode when there is no mode manager.
bool InMode(GameMode mode) {
    const GameModeManager* modes = GameModeManager::Instance();
    return modes && modes->GetActiveMode() == mode;
}
}  // namespace

void CarCollisionAndTriggerManager::Awake() {
    if (SceneDeterminer::SceneType() == SceneType::MainMenu) SetEnabled(false);
}

void CarCollisionAndTriggerManager::Start() {
    // Only managers that exist at this moment are joined; the car does not look for them again
    // later. Each flag records a subscription that OnDestroy has to undo.
    if (InGameManager* hub = InGameManager::Instance()) {
        hub->SubscribeCarCollisionAndTriggerManager(*this);
        isSubscribedInGameManager = true;
    }
    if (ParkingManager* parking = ParkingManager::Instance()) {
        parking->SubscribeCarTriggerManager(*this);
        isSubscribedParkingManager = true;
    }
    if (DriftManager* drift = DriftManager::Instance()) {
        drift->SubscribeCarCollisionAndTriggerManager(*this);
        isSubscribedDriftManager = true;
    }
    if (InGameEventManager* events = InGameEventManager::Instance()) {
        events->SubscribeCarCollisionAndTriggerManager(*this);
        isSubscribedInGameEventManager = true;
    }
    if (WorldEndPanel* panel = WorldEndPanel::Instance()) {
        panel->SubscribeCarTriggerManager(*this);
        isSubscribedWorldEndPanel = true;
    }
}

void CarCollisionAndTriggerManager::OnDisable() {
    // A car switched off leaves what it touched without hearing of it; it starts afresh.
    touching_.clear();
    inside_.clear();
}

void CarCollisionAndTriggerManager::OnDestroy() {
    if (isSubscribedInGameManager) {
        // The manager is looked up again because it may have gone before the car; the flag is
        // cleared either way.
        if (InGameManager* hub = InGameManager::Instance())
            hub->UnsubscribeCarCollisionAndTriggerManager(*this);
        isSubscribedInGameManager = false;
    }
    if (isSubscribedInGameEventManager) {
        if (InGameEventManager* events = InGameEventManager::Instance())
            events->UnsubscribeCarCollisionAndTriggerManager(*this);
        isSubscribedInGameEventManager = false;
    }
    if (isSubscribedParkingManager) {
        if (ParkingManager* parking = ParkingManager::Instance())
            parking->UnsubscribeCarTriggerManager(*this);
        isSubscribedParkingManager = false;
    }
    if (isSubscribedDriftManager) {
        if (DriftManager* drift = DriftManager::Instance())
            drift->UnsubscribeCarCollisionAndTriggerManager(*this);
        isSubscribedDriftManager = false;
    }
    if (isSubscribedWorldEndPanel) {
        if (WorldEndPanel* panel = WorldEndPanel::Instance()) panel->UnsubscribeCarTriggerManager(*this);
        isSubscribedWorldEndPanel = false;
    }
}

bool CarCollisionAndTriggerManager::EventAreasOpen() {
    const GameModeManager* modes = GameModeManager::Instance();
    return modes && modes->GetActiveMode() == GameMode::FREEDRIVE &&
           modes->GetActiveMap() != GameModeManager::Map::RACETRACK;
}

void CarCollisionAndTriggerManager::OnCollisionEnter(const engine::Collision& collision) {
    // Counting comes before the mode and tag checks, so the tally stays right in every mode. A
    // contact that began outside parking mode is not reported as a crash when a second car
    // collider joins it later.
    if (!collision.collider || !Arrive(touching_, collision.collider->GetInstanceID())) return;
    if (!InMode(GameMode::PARKING)) return;
    const std::string& tag = collision.gameObject().tag();
    // These tags never count as a parking crash, though their contacts are still tallied above.
    if (tag == kCrashIgnoreTag || tag == kTrafficCarTag || tag == kTrafficTurnerTag) return;
    onCrashForParkingMode.Invoke(tag);
}

void CarCollisionAndTriggerManager::OnCollisionExit(const engine::Collision& collision) {
    // The result is not needed, since no event marks the end of a contact; the call only keeps the
    // count true for the next one.
    if (collision.collider) Leave(touching_, collision.collider->GetInstanceID());
}

void CarCollisionAndTriggerManager::OnTriggerEnter(engine::Collider& other) {
    // The branches below are exclusive, so one entry raises at most one event, chosen by the first
    // tag that matches.
    if (!Arrive(inside_, other.GetInstanceID())) return;
    const engine::GameObject& object = other.gameObject();
    if (object.CompareTag(kMapBorderTag)) {
        // Without a mode manager InMode is false, so leaving the map is still reported.
        if (!InMode(GameMode::MULTIPLAYER) || IsLocalPlayerCar()) onExitMapBorders.Invoke(nullptr);
    } else if (object.CompareTag(kDriftFinishPointTag)) {
        if (InMode(GameMode::DRIFT)) onFinishedDriftMode.Invoke();
    } else if (object.CompareTag(kEventSystemTag)) {
        if (EventAreasOpen()) onEnterEventArea.Invoke(other);
    } else if (object.CompareTag(kCheckpointTag)) {
        // Checkpoints, the parkour finish and rewards are raised in any mode; only the border,
        // drift and event area branches look at it.
        onEnterCheckpoint.Invoke(other);
    } else if (object.CompareTag(kParkourFinishTag)) {
        onFinishedParkourMode.Invoke(other);
    } else if (object.CompareTag(kMysteryRewardTag)) {
        // The tag alone does not promise the component, so a tagged object without one is logged
        // and no reward event is raised.
        if (auto* reward = object.GetComponent<MysteryReward>())
            getMysteryReward.Invoke(*reward);
        else
            engine::Log::Error("CarCollisionAndTriggerManager: no MysteryReward on " + object.name());
    }
}

void CarCollisionAndTriggerManager::OnTriggerExit(engine::Collider& other) {
    if (!Leave(inside_, other.GetInstanceID())) return;
    // The count is lowered before the tag and mode are checked. If the mode or map has changed
    // since the car entered, the area is still forgotten but no exit event is raised.
    if (other.gameObject().CompareTag(kEventSystemTag) && EventAreasOpen()) onExitEventArea.Invoke();
}

bool CarCollisionAndTriggerManager::IsLocalPlayerCar() const {
    // The local car of a room is the network manager's local player controller; the game cannot
    // join rooms yet, so no car is.
    return false;
}
