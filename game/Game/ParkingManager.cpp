#include "Game/ParkingManager.h"

#include "Car/CarCollisionAndTriggerManager.h"

void ParkingManager::SubscribeCarTriggerManager(CarCollisionAndTriggerManager& triggerManager) {
    triggerManager.onCrashForParkingMode.Add(this, [this](const std::string& tag) { ParkingModeCrash(tag); });
}

void ParkingManager::UnsubscribeCarTriggerManager(CarCollisionAndTriggerManager& triggerManager) {
    triggerManager.onCrashForParkingMode.Remove(this);
}

void ParkingManager::ParkingModeCrash(const std::string&) {}
