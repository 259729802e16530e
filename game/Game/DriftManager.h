#pragma once
#include <string>

#include "SystemsAndManagers/InGamePartner.h"
#include "Utilities/SingletonComponent.h"
#include "engine/core/Delegate.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

class CarCollisionAndTriggerManager;
class DriftLevel;

// The drift mode of a map scene: it reports a finished or failed level to the hub.
class DriftManager : public SingletonComponent<DriftManager>, public InGamePartner {
public:
    using OnLevelCompleted = engine::Delegate<int /*finalScore*/, const std::string& /*time*/>;
    using OnDriftLevelFailed = engine::Delegate<const std::string& /*reason*/>;

    OnLevelCompleted onLevelCompleted;
    OnDriftLevelFailed onDriftLevelFailed;
    bool isSubscribedInGameManager = false;
    // Where the level is spawned.
    engine::Ref<engine::Transform> DriftLevelsParent;
    engine::Ref<DriftLevel> spawnedLevel;

    // Adds or removes OnReachedFinish on the car's drift-finish list.
    void SubscribeCarCollisionAndTriggerManager(CarCollisionAndTriggerManager& triggerManager);
    void UnsubscribeCarCollisionAndTriggerManager(CarCollisionAndTriggerManager& triggerManager);

    // The car entered the drift level's finish.
    virtual void OnReachedFinish();

    // The level of the game ("DriftLevels/Drift_Level_" and the level number) under its parent,
    // spawned once; none (and a log line) for a level that does not exist.
    DriftLevel* SpawnLevel();

    Place PartnerPlace() const override { return Place::DriftManager; }
    // Adds or removes SpawnLevel on the hub's drift-level spawn list.
    void SubscribeInGameManager(InGameManager& inGameManager) override;
    void UnsubscribeInGameManager(InGameManager& inGameManager) override;

    void Start() override;
    void OnDestroy() override;
};
