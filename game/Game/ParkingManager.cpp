#include "Game/ParkingManager.h"

#include <stdexcept>

#include "Car/CarCollisionAndTriggerManager.h"
#include "Game/ParkingLevel.h"
#include "SystemsAndManagers/GameModeManager.h"
#include "SystemsAndManagers/InGameManager.h"
#include "UI/Game/ControllerButtons.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"

void ParkingManager::SubscribeCarTriggerManager(CarCollisionAndTriggerManager& triggerManager) {
    triggerManager.onCrashForParkingMode.Add(this, [this](const std::string& tag) { ParkingModeCrash(tag); });
}

void ParkingManager::UnsubscribeCarTriggerManager(CarCollisionAndTriggerManager& triggerManager) {
    triggerManager.onCrashForParkingMode.Remove(this);
}

void ParkingManager::ParkingModeCrash(const std::string&) {}

ParkingLevel* ParkingManager::SpawnParkingLevel() {
    if (spawnedLevel) return spawnedLevel.get();
    const GameModeManager* modes = GameModeManager::Instance();
    const std::string path =
        "ParkingLevels/Level_" + std::to_string((modes ? modes->GetLevelIndex() : 0) + 1);
    if (!engine::Templates::Has(path)) throw std::runtime_error("SpawnParkingLevel Null: " + path);
    engine::GameObject* level = engine::Instantiate(path, parkingLevelsParent.get());
    spawnedLevel = level ? level->GetComponent<ParkingLevel>() : nullptr;
    return spawnedLevel.get();
}

void ParkingManager::SubscribeInGameManager(InGameManager& inGameManager) {
    inGameManager.spawnParkingLevel.Add(this, [this] { return SpawnParkingLevel(); });
}

void ParkingManager::UnsubscribeInGameManager(InGameManager& inGameManager) {
    inGameManager.spawnParkingLevel.Remove(this);
}

void ParkingManager::Start() {
    if (InGameManager* hub = InGameManager::Instance()) {
        hub->SubscribeParkingManager(*this);
        isSubscribedInGameManager = true;
    }
    if (ControllerButtons* buttons = ControllerButtons::Instance()) {
        buttons->SubscribeParkingManager(*this);
        isSubscribedControllerButtons = true;
    }
}

void ParkingManager::OnDestroy() {
    if (isSubscribedControllerButtons)
        if (ControllerButtons* buttons = ControllerButtons::Instance())
            buttons->UnsubscribeParkingManager(*this);
    isSubscribedControllerButtons = false;
    if (!isSubscribedInGameManager) return;
    if (InGameManager* hub = InGameManager::Instance()) hub->UnsubscribeParkingManager(*this);
    isSubscribedInGameManager = false;
}
