#pragma once
#include <functional>
#include <string>

#include "SystemsAndManagers/InGamePartner.h"
#include "Utilities/SingletonComponent.h"
#include "engine/core/Delegate.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"

class CarCollisionAndTriggerManager;
class DriftLevel;

// The drift mode of a map scene: it spawns the level and runs its clock, counts drift points (a
// drift's combo grows faster the longer the drift lasts and is banked once the car has stopped
// drifting for a while), and reports the outcome to the hub after the flare effect has faded.
class DriftManager : public SingletonComponent<DriftManager>, public InGamePartner {
public:
    // Seconds a continue gives.
    static constexpr int kContinueTime = 30;

    using ChangeTimerText = engine::Delegate<bool /*isLastFiveSeconds*/, const std::string& /*timeText*/>;
    using ChangeDriftPointText = engine::Delegate<float /*driftPoint*/, const std::string& /*multiplier*/>;
    using ChangeTotalPointText = engine::Delegate<float /*totalPoint*/, float /*scoreGoal*/>;
    using OnLevelCompleted = engine::Delegate<int /*finalScore*/, const std::string& /*time*/>;
    using OnDriftLevelFailed = engine::Delegate<const std::string& /*reason*/>;
    using FlareEffectDelegate = engine::Delegate<int /*flareType*/, std::function<void()> /*callback*/>;

    // Drift levels started since the last interstitial advertisement.
    static inline int PlayedLevelCounter = 0;

    int driftWaitTime = 2;
    float x2threshold = 1;
    float x3threshold = 2;
    engine::Ref<engine::Transform> DriftLevelsParent;
    bool timerStarted = false;
    bool isGameOver = false;
    bool stopTimer = false;
    // "x2", "x2.5", "x3", or empty for none.
    std::string multiplierString;
    bool timing = false;
    float driftStartTime = 0, driftEndTime = 0;
    float driftingTime = 0;
    float extraTime = 0;
    float scoreGoal = 0;
    float currentDriftPoint = 0;
    float point = 0;
    float totalDriftPoint = 0;
    engine::Ref<DriftLevel> spawnedLevel;
    int totalTime = 0;

    ChangeTimerText changeTimerText;
    ChangeDriftPointText changeDriftText;
    ChangeTotalPointText changeTotalPointText;
    OnLevelCompleted onLevelCompleted;
    OnDriftLevelFailed onDriftLevelFailed;
    FlareEffectDelegate flareEffect;

    bool isSubscribedDriftInterface = false;
    bool isSubscribedInGameManager = false;
    bool isSubscribedFlareEffect = false;

    // Adds or removes OnReachedFinish on the car's drift-finish list.
    void SubscribeCarCollisionAndTriggerManager(CarCollisionAndTriggerManager& triggerManager);
    void UnsubscribeCarCollisionAndTriggerManager(CarCollisionAndTriggerManager& triggerManager);

    // The level of the game ("DriftLevels/Drift_Level_" and the level number) under its parent,
    // spawned once, and its clock started; none (and a log line) for a level that does not exist.
    DriftLevel* SpawnLevel();
    // The car entered the finish: the last combo is banked and the outcome follows the flare.
    virtual void OnReachedFinish();
    // The continue: `newTime` more seconds on the clock, which runs again.
    void SetTotalTime(int newTime);
    int GetTotalTime() const { return totalTime; }
    // The time the level has run, as a clock text.
    std::string GetTime() const;
    bool IsReachedScoreGoal() const { return totalDriftPoint > scoreGoal; }
    bool IsDrifting() const;
    // Seconds left: the time limit less the game time since the scene loaded, plus the continues'.
    float TimeLeft() const;
    bool OutcomeDecided() const { return outcomeDecided_; }

    Place PartnerPlace() const override { return Place::DriftManager; }
    // Adds or removes SpawnLevel on the hub's drift-level spawn list.
    void SubscribeInGameManager(InGameManager& inGameManager) override;
    void UnsubscribeInGameManager(InGameManager& inGameManager) override;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Shows the countdown and fails the level once when it runs out; returns the time left.
    float CalculateTime();
    engine::Routine CheckDriftAfterSeconds(float seconds);
    void Flare(int flareType, std::function<void()> callback);
    int LevelIndex() const;
    float SceneTime() const;

    float sceneStart_ = 0;
    // Set when the time-out or the finish has decided the level, cleared by a continue: a level
    // pays and ends once.
    bool outcomeDecided_ = false;
    bool measuring_ = false;
};
