/*
 * Runs a parking level from its spawning to its completion or failure. The hub asks for the level
 * and for a bay to be shown, and ParkingDetector keeps the status current. Once that status
 * permits completion and the gear lever is in its parking range, Update starts a short chain of
 * delayed calls ending in ParkingCompleted, which opens the next bay or finishes the level.
 * Crashes are counted alongside and can fail it. Results go out through events, and what Start
 * signs up for, OnDestroy signs off from.
 */
#include "Game/ParkingManager.h"

#include <optional>
#include <stdexcept>

#include "Car/CarBehaviour.h"
#include "Car/CarCollisionAndTriggerManager.h"
#include "Game/ParkingDetector.h"
#include "Game/ParkingLevel.h"
#include "Native/PluginCenter.h"
#include "Sound/SFXManager.h"
#include "SystemsAndManagers/GameModeManager.h"
#include "SystemsAndManagers/InGameManager.h"
#include "SystemsAndManagers/SaveSystem/PlayerData.h"
#include "SystemsAndManagers/SaveSystem/SaveSystem.h"
#include "SystemsAndManagers/SaveSystem/SaveSystemExtensions.h"
#include "UI/Game/ControllerButtons.h"
#include "UI/Game/HeadsUp.h"
#include "UI/Game/ParkingInterface.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tweens.h"

void ParkingManager::SubscribeCarTriggerManager(CarCollisionAndTriggerManager& triggerManager) {
    // The subscription is keyed by this manager, so removing it needs the same pointer and not the
    // lambda.
    triggerManager.onCrashForParkingMode.Add(this, [this](const std::string& tag) { ParkingModeCrash(tag); });
}

void ParkingManager::UnsubscribeCarTriggerManager(CarCollisionAndTriggerManager& triggerManager) {
    triggerManager.onCrashForParkingMode.Remove(this);
}

// Counts from zero and falls back to 0 without a mode manager; template paths and reports add one,
// so index 0 loads Level_1.
int ParkingManager::LevelIndex() const {
    const GameModeManager* modes = GameModeManager::Instance();
    return modes ? modes->GetLevelIndex() : 0;
}

ParkingLevel* ParkingManager::SpawnParkingLevel() {
    // A repeated request returns the level already there and sends no second start report.
    if (spawnedLevel) return spawnedLevel.get();
    const std::string path = "ParkingLevels/Level_" + std::to_string(LevelIndex() + 1);
    if (!engine::Templates::Has(path)) throw std::runtime_error("SpawnParkingLevel Null: " + path);
    engine::GameObject* level = engine::Instantiate(path, parkingLevelsParent.get());
    spawnedLevel = level ? level->GetComponent<ParkingLevel>() : nullptr;
    // Also reached when the template exists but its object carries no ParkingLevel.
    if (!spawnedLevel) throw std::runtime_error("SpawnParkingLevel Null: " + path);
    PluginCenter::Send("ParkingLevelStarted", {"StartedLevel", std::to_string(LevelIndex() + 1)});
    openPointer.Invoke(LevelIndex(), ParkingStatus::NotParking);
    return spawnedLevel.get();
}

// Hides every bay before showing one, so at most one is switched on, which GetActiveParkingArea
// relies on. An index out of range leaves them all hidden.
void ParkingManager::ShowParkingArea(ParkingLevel* level, int index) {
    if (!level) return;
    for (auto& area : level->parkingAreas)
        if (area) area->SetActive(false);
    if (index >= 0 && index < static_cast<int>(level->parkingAreas.size()))
        if (auto& area = level->parkingAreas[static_cast<size_t>(index)]) area->SetActive(true);
    // Counted on the spawned level, so the total is 0 until SpawnParkingLevel has run.
    totalParkingAreasInCurrentLevel = spawnedLevel ? static_cast<int>(spawnedLevel->parkingAreas.size()) : 0;
    isCurrentLevelHasMultipleParkingAreas = totalParkingAreasInCurrentLevel > 1;
    changeParkingAreaText.Invoke(index, totalParkingAreasInCurrentLevel);
}

void ParkingManager::ParkingModeCrash(const std::string& crashedCollider) {
    if (crashedCollider == CarCollisionAndTriggerManager::kCrashIgnoreTag || inDelay) return;
    ++crashCount;
    changeCrashCountText.Invoke(crashCount, maxCrashesAllowed);
    // With a maximum of 3, crashes one and two each start a grace period and the third fails the
    // level.
    if (crashCount < maxCrashesAllowed) {
        StartRoutine(CrashDelay(kCrashGrace));
        return;
    }
    onLevelFailed.Invoke("crashed3Times");
    PluginCenter::Send("ParkingLevelFailed", {"FailedLevel", std::to_string(LevelIndex() + 1)});
}

// While the flag is set ParkingModeCrash drops further hits, so several contacts in quick
// succession cost one crash.
engine::Routine ParkingManager::CrashDelay(float seconds) {
    inDelay = true;
    co_await engine::WaitForSeconds{seconds};
    inDelay = false;
}

// Only sets and shows the number; reaching the maximum this way does not fail the level.
void ParkingManager::SetCrashCount(int newCount) {
    crashCount = newCount;
    changeCrashCountText.Invoke(crashCount, maxCrashesAllowed);
}

void ParkingManager::ChangeParkingSprite(ParkingStatus status) {
    // The detector calls this every frame, so reacting only to a change keeps the sound from
    // restarting each time.
    if (status != oldStatus) {
        openPointer.Invoke(LevelIndex(), status);
        std::shared_ptr<engine::Texture> texture;
        std::optional<ClipType> sound;
        switch (status) {
            case ParkingStatus::ParkBetter:
                texture = inProgress;
                sound = ClipType::ParkInProgress;
                break;
            // The finished look appears while the car is still too fast, but the sound waits until
            // completion is possible.
            case ParkingStatus::SlowDownToPark:
            case ParkingStatus::ParkingCompleted:
                texture = completed;
                break;
            case ParkingStatus::ParkingCanCompleted:
                texture = completed;
                sound = ClipType::ParkCompleted;
                break;
            case ParkingStatus::NotParking:
                texture = normal;
                break;
        }
        // With no active bay only the texture is skipped; the sound below still plays.
        if (engine::GameObject* area = GetActiveParkingArea())
            if (auto* renderer = area->GetComponentInChildren<engine::Renderer>())
                if (auto material = renderer->material()) material->SetMainTexture(texture);
        if (sound)
            if (SFXManager* sfx = SFXManager::Instance()) sfx->Play(*sound);
    }
    oldStatus = status;
}

engine::GameObject* ParkingManager::GetActiveParkingArea() const {
    const InGameManager* hub = InGameManager::Instance();
    const ParkingLevel* level = hub ? hub->currentParkingLevel.get() : nullptr;
    if (!level) return nullptr;
    // Returns the first bay active in the hierarchy, so a bay under a hidden parent does not
    // count.
    for (const auto& area : level->parkingAreas)
        if (area && area->activeInHierarchy()) return area.get();
    return nullptr;
}

bool ParkingManager::IsGearOnParking() const {
    // Without a lever no bay can be completed, since Update and CompletionStep both ask here.
    if (!gearBox) return false;
    const float value = gearBox->value();
    return value >= kLeverLow && value <= kLeverHigh;
}

void ParkingManager::DisableCurrentParkingArea() {
    if (engine::GameObject* area = GetActiveParkingArea()) area->SetActive(false);
}

ParkingDetector* ParkingManager::Detector() const {
    // Gives null until the hub has a local car with a detector; ResetParkingStatus then does
    // nothing.
    const InGameManager* hub = InGameManager::Instance();
    CarBehaviour* car = hub ? hub->localVehicleBehaviour.get() : nullptr;
    if (!car || !car->parkingDetector) return nullptr;
    return car->parkingDetector->GetComponent<ParkingDetector>();
}

// Clears the contacts by hand instead of relying on exit events from a bay that has just been
// switched off. A flag left set would count as contact with the next bay.
void ParkingManager::ResetParkingStatus() {
    ParkingDetector* detector = Detector();
    if (!detector) return;
    detector->isInside = detector->isHittingAll = false;
    detector->isHitting1 = detector->isHitting2 = detector->isHitting3 = detector->isHitting4 = false;
}

bool ParkingManager::Paused() {
    return engine::Time::timeScale() == 0;
}

void ParkingManager::Update() {
    if (!GameModeManager::Instance() || parkingStatus != ParkingStatus::ParkingCanCompleted) return;
    // Starts a new chain in every frame the conditions hold, so several overlap. The first to
    // finish sets isParkingCompleted, and the rest are turned away by it.
    if (IsGearOnParking() && !Paused()) StartCompletionChain();
}

void ParkingManager::StartCompletionChain() {
    engine::tween::DelayedCall(
        kCompletionStep, [this] { CompletionStep(false); }, true)
        .SetTarget(*this);
}

// The chain waits two steps. After the first it looks at the lever and the pause again and gives
// up if either has changed; after the second it completes without another look.
void ParkingManager::CompletionStep(bool last) {
    if (last) {
        ParkingCompleted();
        return;
    }
    if (!IsGearOnParking() || Paused()) return;
    engine::tween::DelayedCall(
        kCompletionStep, [this] { CompletionStep(true); }, true)
        .SetTarget(*this);
}

void ParkingManager::ParkingCompleted() {
    if (isParkingCompleted) return;
    // The status leaves ParkingCanCompleted first, which stops Update from starting more chains.
    ChangeParkingStatus(ParkingStatus::ParkingCompleted);
    // Must come before the next bay is shown, because it switches off whichever bay is active at
    // that moment.
    DisableCurrentParkingArea();
    ResetParkingStatus();
    const int bays = spawnedLevel ? static_cast<int>(spawnedLevel->parkingAreas.size()) : 0;
    // With three bays, indexes 0 and 1 lead on to the next bay and index 2 finishes the level.
    if (isCurrentLevelHasMultipleParkingAreas && parkingAreaIndex < bays - 1) {
        ++parkingAreaIndex;
        ShowParkingArea(spawnedLevel.get(), parkingAreaIndex);
        // Under the completed status the detector would not offer completion for a car standing
        // inside, so the new bay starts from NotParking.
        ChangeParkingStatus(ParkingStatus::NotParking);
    } else {
        // Without save data the unlock is skipped and the level still completes. The unlock comes
        // before the event, so listeners already find it in the player's data.
        if (auto data = SaveSystem::PlayerData())
            if (auto levels = data->LevelSystemData();
                levels && !SaveSystemExtensions::CheckParkingLevelIsUnlocked(levels, LevelIndex() + 1))
                SaveSystemExtensions::UnlockParkingLevel(levels, LevelIndex() + 1);
        onLevelCompleted.Invoke();
        PluginCenter::Send("ParkingLevelCompleted", {"CompletedLevel", std::to_string(LevelIndex() + 1)});
    }
    // Holds off the chains still under way. The guard time has to outlast both steps of a chain
    // started just before completion, or that chain would complete the next bay as well.
    isParkingCompleted = true;
    engine::tween::DelayedCall(
        kCompletionGuard, [this] { isParkingCompleted = false; }, true)
        .SetTarget(*this);
}

void ParkingManager::SubscribeInGameManager(InGameManager& inGameManager) {
    // Through these two the hub drives the level: it receives the spawned level as a return value
    // and names the bay to show.
    inGameManager.showParkingArea.Add(
        this, [this](ParkingLevel* level, int index) { ShowParkingArea(level, index); });
    inGameManager.spawnParkingLevel.Add(this, [this] { return SpawnParkingLevel(); });
}

void ParkingManager::UnsubscribeInGameManager(InGameManager& inGameManager) {
    inGameManager.showParkingArea.Remove(this);
    inGameManager.spawnParkingLevel.Remove(this);
}

void ParkingManager::Start() {
    if (ParkingInterface* hud = FindHeadsUp<ParkingInterface>()) {
        hud->SubscribeParkingManager(*this);
        isSubscribedParkingInterface = true;
        // The hub may have started the level before this manager started: the interface catches up.
        if (spawnedLevel) {
            // The events raised while the level was set up came before this subscription, so the
            // current values are passed directly.
            hud->ChangeParkingAreaText(parkingAreaIndex, totalParkingAreasInCurrentLevel);
            hud->ChangeNumberOfCrashText(crashCount, maxCrashesAllowed);
        }
    }
    if (InGameManager* hub = InGameManager::Instance()) {
        hub->SubscribeParkingManager(*this);
        isSubscribedInGameManager = true;
    }
    const GameModeManager* modes = GameModeManager::Instance();
    // Counts once for each manager that starts in parking mode, not for each bay or attempt.
    if (modes && modes->GetActiveMode() == GameModeManager::GameMode::PARKING) ++PlayedLevelCounter.get();
    if (ControllerButtons* buttons = ControllerButtons::Instance()) {
        buttons->SubscribeParkingManager(*this);
        isSubscribedControllerButtons = true;
    }
}

void ParkingManager::OnDestroy() {
    // Each flag tells that Start really signed up. The partner is looked up afresh because it may
    // already be gone when this object is destroyed.
    if (isSubscribedControllerButtons)
        if (ControllerButtons* buttons = ControllerButtons::Instance())
            buttons->UnsubscribeParkingManager(*this);
    if (isSubscribedInGameManager)
        if (InGameManager* hub = InGameManager::Instance()) hub->UnsubscribeParkingManager(*this);
    if (isSubscribedParkingInterface)
        if (ParkingInterface* hud = FindHeadsUp<ParkingInterface>()) hud->UnsubscribeParkingManager(*this);
    isSubscribedInGameManager = isSubscribedParkingInterface = isSubscribedControllerButtons = false;
}
