/*
 * Tracks the vehicles that registered, the one the player drives and one set of drive controls.
 * References whose vehicle is gone stay in the list until another vehicle registers or
 * deregisters, and vehicles() skips them in the meantime. Ensure looks for an existing manager
 * before it makes one, so its callers share the same list.
 */
#include "engine/vehicle/VehicleSceneManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/vehicle/MobileDriveButtonsBase.h"
#include "engine/vehicle/VehicleControllerBase.h"

namespace engine {

VehicleSceneManager* VehicleSceneManager::Instance() {
    return FindObjectOfType<VehicleSceneManager>();
}

VehicleSceneManager& VehicleSceneManager::Ensure() {
    if (auto* manager = Instance()) return *manager;
    return SceneManager::GetActiveScene().CreateObject(kObjectName).AddComponent<VehicleSceneManager>();
}

void VehicleSceneManager::RegisterVehicle(VehicleControllerBase& vehicle) {
    for (auto& v : allVehicles_)
        if (v.get() == &vehicle) return;
    // Runs after the duplicate check, so registering a vehicle twice leaves the list and its order
    // as they were.
    std::erase_if(allVehicles_, [](const Ref<VehicleControllerBase>& v) { return !v; });
    allVehicles_.emplace_back(&vehicle);
    if (!activePlayerVehicle) activePlayerVehicle = &vehicle;
}

void VehicleSceneManager::DeRegisterVehicle(VehicleControllerBase& vehicle) {
    std::erase_if(allVehicles_,
                  [&](const Ref<VehicleControllerBase>& v) { return !v || v.get() == &vehicle; });
    // No other vehicle moves up: with A and B registered and A active, removing A leaves no player
    // vehicle until one is set or a new one registers.
    if (activePlayerVehicle.get() == &vehicle) activePlayerVehicle.reset();
}

void VehicleSceneManager::SetActivePlayerVehicle(VehicleControllerBase* vehicle) {
    activePlayerVehicle = vehicle;
}

std::vector<VehicleControllerBase*> VehicleSceneManager::vehicles() const {
    std::vector<VehicleControllerBase*> out;
    out.reserve(allVehicles_.size());
    for (auto& v : allVehicles_)
        if (v) out.push_back(v.get());
    return out;
}

bool VehicleSceneManager::RegisterDriveControls(MobileDriveButtonsBase& controls) {
    // The same controls may register again and still get true.
    if (driveControls && driveControls.get() != &controls) {
        Log::Warning("VehicleSceneManager: a second set of drive controls (" + controls.gameObject().name() +
                     ") is not used");
        return false;
    }
    driveControls = &controls;
    return true;
}

void VehicleSceneManager::DeRegisterDriveControls(MobileDriveButtonsBase& controls) {
    if (driveControls.get() == &controls) driveControls.reset();
}

}  // namespace engine
