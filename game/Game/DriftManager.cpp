#include "Game/DriftManager.h"

#include "Car/CarBehaviour.h"
#include "Car/CarCollisionAndTriggerManager.h"
#include "Car/VehicleController.h"
#include "Game/ClockText.h"
#include "Game/DriftLevel.h"
#include "Native/PluginCenter.h"
#include "SystemsAndManagers/GameModeManager.h"
#include "SystemsAndManagers/InGameManager.h"
#include "UI/Game/DriftInterface.h"
#include "UI/Game/FlareEffect.h"
#include "UI/Game/HeadsUp.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"

namespace {
bool InDriftGame() {
    const GameModeManager* modes = GameModeManager::Instance();
    return modes && modes->GetActiveMode() == GameModeManager::GameMode::DRIFT;
}
}  // namespace

void DriftManager::SubscribeCarCollisionAndTriggerManager(CarCollisionAndTriggerManager& triggerManager) {
    triggerManager.onFinishedDriftMode.Add(this, [this] { OnReachedFinish(); });
}

void DriftManager::UnsubscribeCarCollisionAndTriggerManager(CarCollisionAndTriggerManager& triggerManager) {
    triggerManager.onFinishedDriftMode.Remove(this);
}

int DriftManager::LevelIndex() const {
    const GameModeManager* modes = GameModeManager::Instance();
    return modes ? modes->GetLevelIndex() : 0;
}

float DriftManager::SceneTime() const {
    return engine::Time::time() - sceneStart_;
}

DriftLevel* DriftManager::SpawnLevel() {
    if (!spawnedLevel) {
        const std::string path = "DriftLevels/Drift_Level_" + std::to_string(LevelIndex() + 1);
        if (!engine::Templates::Has(path)) {
            engine::Log::Error("DriftManager.SpawnLevel: no level " + path);
            return nullptr;
        }
        engine::GameObject* level = engine::Instantiate(path, DriftLevelsParent.get());
        spawnedLevel = level ? level->GetComponent<DriftLevel>() : nullptr;
        if (!spawnedLevel) return nullptr;
    }
    spawnedLevel->gameObject().SetActive(true);
    scoreGoal = static_cast<float>(spawnedLevel->scoreGoal);
    totalTime = spawnedLevel->time;
    timerStarted = true;
    isGameOver = stopTimer = false;
    PluginCenter::Send("DriftLevelStarted", {"StartedLevel", std::to_string(LevelIndex() + 1)});
    return spawnedLevel.get();
}

bool DriftManager::IsDrifting() const {
    const InGameManager* hub = InGameManager::Instance();
    CarBehaviour* car = hub ? hub->localVehicleBehaviour.get() : nullptr;
    VehicleController* controller = car ? car->CarController() : nullptr;
    return controller && controller->driftingNow;
}

float DriftManager::TimeLeft() const {
    return static_cast<float>(totalTime) - SceneTime() + extraTime;
}

float DriftManager::CalculateTime() {
    const float left = TimeLeft();
    if (stopTimer) return left;
    if (left <= 0 && !isGameOver && !outcomeDecided_) {
        outcomeDecided_ = true;
        Flare(1, [this] { onDriftLevelFailed.Invoke("timeFinished"); });
        isGameOver = true;
    }
    if (left > 5)
        changeTimerText.Invoke(false, ClockText(left));
    else if (left > 0 && left < 5)
        changeTimerText.Invoke(true, ClockText(left));
    return left;
}

void DriftManager::Update() {
    const float now = SceneTime();
    if (timing) {
        if (!measuring_) driftStartTime = now, measuring_ = true;
        driftEndTime = now;
        driftingTime = driftEndTime - driftStartTime;
    } else {
        driftStartTime = driftEndTime = driftingTime = 0;
        measuring_ = false;
    }
    if (timerStarted && CalculateTime() <= 0) stopTimer = true;

    timing = IsDrifting();
    if (timing) {
        float rate = 500;
        multiplierString.clear();
        if (driftingTime >= x3threshold) {
            rate = 1500, multiplierString = "x3";
        } else if (driftingTime >= (x2threshold + x3threshold) / 2) {
            rate = 1250, multiplierString = "x2.5";
        } else if (driftingTime >= x2threshold) {
            rate = 1000, multiplierString = "x2";
        }
        currentDriftPoint += rate * engine::Time::deltaTime();
    } else {
        point = currentDriftPoint;
        StartRoutine(CheckDriftAfterSeconds(static_cast<float>(driftWaitTime)));
    }
    changeDriftText.Invoke(currentDriftPoint, multiplierString);
}

engine::Routine DriftManager::CheckDriftAfterSeconds(float seconds) {
    co_await engine::WaitForSeconds{seconds};
    if (currentDriftPoint != point || IsDrifting() || currentDriftPoint == 0) co_return;
    totalDriftPoint += currentDriftPoint;
    currentDriftPoint = 0;
    changeTotalPointText.Invoke(totalDriftPoint, scoreGoal);
}

void DriftManager::Flare(int flareType, std::function<void()> callback) {
    flareEffect.Invoke(flareType, std::move(callback));
}

void DriftManager::OnReachedFinish() {
    if (outcomeDecided_) return;
    stopTimer = true;
    if (currentDriftPoint != 0) {
        totalDriftPoint += currentDriftPoint;
        currentDriftPoint = 0;
    }
    if (flareEffect.empty()) return;
    outcomeDecided_ = true;
    const int level = LevelIndex() + 1;
    if (IsReachedScoreGoal()) {
        Flare(0, [this, level] {
            PluginCenter::Send("DriftLevelCompleted", {"CompletedLevel", std::to_string(level)});
            onLevelCompleted.Invoke(static_cast<int>(totalDriftPoint), GetTime());
        });
    } else {
        Flare(1, [this, level] {
            onDriftLevelFailed.Invoke("scoreFailed");
            PluginCenter::Send("DriftLevelFailed", {"FailedLevel", std::to_string(level)});
        });
    }
}

void DriftManager::SetTotalTime(int newTime) {
    extraTime += static_cast<float>(newTime);
    stopTimer = false;
    isGameOver = false;
    outcomeDecided_ = false;
}

std::string DriftManager::GetTime() const {
    return ClockText(static_cast<float>(totalTime) - TimeLeft());
}

void DriftManager::SubscribeInGameManager(InGameManager& inGameManager) {
    inGameManager.spawnDriftlevel.Add(this, [this] { return SpawnLevel(); });
}

void DriftManager::UnsubscribeInGameManager(InGameManager& inGameManager) {
    inGameManager.spawnDriftlevel.Remove(this);
}

void DriftManager::Awake() {
    SingletonComponent::Awake();
    sceneStart_ = engine::Time::time();
    if (GameModeManager::Instance()) SetEnabled(InDriftGame());
}

void DriftManager::Start() {
    if (DriftInterface* hud = FindHeadsUp<DriftInterface>()) {
        hud->SubscribeDriftManager(*this);
        isSubscribedDriftInterface = true;
    }
    if (InGameManager* hub = InGameManager::Instance()) {
        hub->SubscribeDriftManager(*this);
        isSubscribedInGameManager = true;
    }
    if (FlareEffect* flare = FindHeadsUp<FlareEffect>()) {
        flare->SubscribeDriftManager(*this);
        isSubscribedFlareEffect = true;
    }
    if (InDriftGame()) ++PlayedLevelCounter;
}

void DriftManager::OnDestroy() {
    if (isSubscribedInGameManager)
        if (InGameManager* hub = InGameManager::Instance()) hub->UnsubscribeDriftManager(*this);
    if (isSubscribedDriftInterface)
        if (DriftInterface* hud = FindHeadsUp<DriftInterface>()) hud->UnsubscribeDriftManager(*this);
    if (isSubscribedFlareEffect)
        if (FlareEffect* flare = FindHeadsUp<FlareEffect>()) flare->UnsubscribeDriftManager(*this);
    isSubscribedInGameManager = isSubscribedDriftInterface = isSubscribedFlareEffect = false;
}
