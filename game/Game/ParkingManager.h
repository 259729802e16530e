#pragma once
#include <string>

#include "SystemsAndManagers/InGamePartner.h"
#include "Utilities/SingletonComponent.h"
#include "engine/core/Delegate.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

class CarCollisionAndTriggerManager;
class ParkingLevel;

// The parking mode of a map scene: it reports a finished or failed level to the hub.
class ParkingManager : public SingletonComponent<ParkingManager>, public InGamePartner {
public:
    enum class ParkingStatus : int {
        NotParking = 0,
        ParkBetter = 1,
        SlowDownToPark = 2,
        ParkingCanCompleted = 3,
        ParkingCompleted = 4
    };
    using OnLevelCompleted = engine::Delegate<>;
    using OnLevelFailed = engine::Delegate<const std::string& /*reason*/>;
    using OpenPointerArrows = engine::Delegate<int /*level*/, ParkingStatus /*parkingStatus*/>;

    OnLevelCompleted onLevelCompleted;
    OnLevelFailed onLevelFailed;
    // The parking status changed; the level index counts from 0.
    OpenPointerArrows openPointer;
    // Crashes counted in the level being played.
    int crashCount = 0;
    // Where the level is spawned.
    engine::Ref<engine::Transform> parkingLevelsParent;
    engine::Ref<ParkingLevel> spawnedLevel;
    bool isSubscribedInGameManager = false;
    bool isSubscribedControllerButtons = false;

    // Adds or removes ParkingModeCrash on the car's crash list; the car calls them when it starts
    // and when it is destroyed.
    void SubscribeCarTriggerManager(CarCollisionAndTriggerManager& triggerManager);
    void UnsubscribeCarTriggerManager(CarCollisionAndTriggerManager& triggerManager);

    // The car hit an object with this tag (traffic and "CrashIgnore" objects never count).
    virtual void ParkingModeCrash(const std::string& crashedCollider);

    // The level of the game ("ParkingLevels/Level_" and the level number) under its parent, spawned
    // once; later calls give the same level. Throws "SpawnParkingLevel Null: <path>" for a level
    // that does not exist.
    ParkingLevel* SpawnParkingLevel();

    Place PartnerPlace() const override { return Place::ParkingManager; }
    // Adds or removes SpawnParkingLevel on the hub's level-spawn list.
    void SubscribeInGameManager(InGameManager& inGameManager) override;
    void UnsubscribeInGameManager(InGameManager& inGameManager) override;

    // Reports to the hub from the start on, and stops when destroyed.
    void Start() override;
    void OnDestroy() override;
};
