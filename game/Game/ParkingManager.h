#pragma once
#include <memory>
#include <string>

#include "SystemsAndManagers/InGamePartner.h"
#include "Utilities/SingletonComponent.h"
#include "engine/core/Delegate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/render/Texture.h"
#include "engine/ui/Slider.h"

class CarCollisionAndTriggerManager;
class ParkingDetector;
class ParkingLevel;

// The parking mode of a map scene: it spawns the level, shows its bays one after the other, tells
// when the car stands in the active bay with the gear lever in neutral long enough to count, counts
// crashes, and reports a finished or failed level to the hub.
class ParkingManager : public SingletonComponent<ParkingManager>, public InGamePartner {
public:
    enum class ParkingStatus : int {
        NotParking = 0,
        ParkBetter = 1,
        SlowDownToPark = 2,
        ParkingCanCompleted = 3,
        ParkingCompleted = 4
    };
    // Seconds of real time the lever must stay in neutral, twice over, before a bay counts, and
    // the time after a completion in which no second one counts.
    static constexpr float kCompletionStep = 0.5f;
    static constexpr float kCompletionGuard = 1.5f;
    // Seconds of game time after a crash in which no other crash counts.
    static constexpr float kCrashGrace = 3.0f;
    static constexpr float kLeverLow = 0.45f, kLeverHigh = 0.55f;

    using ChangeParkingAreaText = engine::Delegate<int /*area*/, int /*totalArea*/>;
    using ChangeCrashCountText = engine::Delegate<int /*count*/, int /*maxCrash*/>;
    using OnLevelCompleted = engine::Delegate<>;
    using OnLevelFailed = engine::Delegate<const std::string& /*reason*/>;
    using OpenPointerArrows = engine::Delegate<int /*level*/, ParkingStatus /*parkingStatus*/>;

    // Parking levels started since the last interstitial advertisement.
    static inline int PlayedLevelCounter = 0;

    bool inDelay = false;
    int crashCount = 0;
    int maxCrashesAllowed = 3;
    bool isCurrentLevelHasMultipleParkingAreas = false;
    int parkingAreaIndex = 0;
    int totalParkingAreasInCurrentLevel = 0;
    engine::Ref<ParkingLevel> spawnedLevel;
    engine::Ref<engine::Transform> parkingLevelsParent;
    // The drive controls' gear lever (0..1).
    engine::Ref<engine::ui::Slider> gearBox;
    std::shared_ptr<engine::Texture> normal, inProgress, completed;
    bool isParkingCompleted = false;
    ParkingStatus parkingStatus = ParkingStatus::NotParking;
    ParkingStatus oldStatus = ParkingStatus::NotParking;

    ChangeParkingAreaText changeParkingAreaText;
    ChangeCrashCountText changeCrashCountText;
    OnLevelCompleted onLevelCompleted;
    OnLevelFailed onLevelFailed;
    OpenPointerArrows openPointer;

    bool isSubscribedParkingInterface = false;
    bool isSubscribedInGameManager = false;
    bool isSubscribedControllerButtons = false;

    // Adds or removes ParkingModeCrash on the car's crash list; the car calls them when it starts
    // and when it is destroyed.
    void SubscribeCarTriggerManager(CarCollisionAndTriggerManager& triggerManager);
    void UnsubscribeCarTriggerManager(CarCollisionAndTriggerManager& triggerManager);

    // The level of the game ("ParkingLevels/Level_" and the level number) under its parent, spawned
    // once; later calls give the same level. Throws "SpawnParkingLevel Null: <path>" for a level
    // that does not exist.
    ParkingLevel* SpawnParkingLevel();
    // Makes the bay at the index the level's only active bay and reports it.
    void ShowParkingArea(ParkingLevel* level, int index);
    // The car hit an object with this tag (traffic and "CrashIgnore" objects never reach here).
    virtual void ParkingModeCrash(const std::string& crashedCollider);
    int GetCrashCount() const { return crashCount; }
    // Sets the count (the continue reward sets it back to 0) and reports it.
    void SetCrashCount(int newCount);
    void ChangeParkingStatus(ParkingStatus status) { parkingStatus = status; }
    // Shows a status on the active bay and to the pointer arrows, when it differs from the last one.
    void ChangeParkingSprite(ParkingStatus status);
    // The first active bay of the hub's level, or none.
    engine::GameObject* GetActiveParkingArea() const;
    bool IsGearOnParking() const;
    void DisableCurrentParkingArea();
    // Clears every flag of the local car's detector.
    void ResetParkingStatus();
    // The last step of a completion: the next bay, or the end of the level.
    void ParkingCompleted();

    Place PartnerPlace() const override { return Place::ParkingManager; }
    // Adds or removes ShowParkingArea and SpawnParkingLevel on the hub's lists.
    void SubscribeInGameManager(InGameManager& inGameManager) override;
    void UnsubscribeInGameManager(InGameManager& inGameManager) override;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine CrashDelay(float seconds);
    // One completion chain: two steps of real time, the lever tested before each.
    void StartCompletionChain();
    void CompletionStep(bool last);
    // The chain pauses with the game: while the time scale is 0 (the pause screen) no step counts.
    static bool Paused();
    ParkingDetector* Detector() const;
    int LevelIndex() const;
};
