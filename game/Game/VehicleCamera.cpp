/*
 * Links the follow camera to the local car and the minimap. Start looks up the car's interior
 * manager and gives the minimap this transform; the late-update hook then picks the interior or
 * exterior view from the current camera mode.
 */
#include "Game/VehicleCamera.h"

#include "Car/CarBehaviour.h"
#include "Car/CarInteriorManager.h"
#include "Game/MiniMapManager.h"
#include "SystemsAndManagers/InGameManager.h"
#include "engine/core/GameObject.h"

void VehicleCamera::Start() {
    if (auto* hub = InGameManager::Instance(); hub && hub->localVehicleBehaviour)
        interiorManager = hub->localVehicleBehaviour->GetComponentInChildren<CarInteriorManager>(true);
    if (auto* map = MiniMapManager::Instance()) map->localPlayerCameraTransform = &transform();
}

void VehicleCamera::OnAfterLateUpdate() {
    // Unset when Start found no hub or no local car; the car's view is then left alone.
    if (!interiorManager) return;
    switch (cameraMode) {
        case CameraMode::TPS:
        case CameraMode::TPSDistanced:
            interiorManager->EnableExterior();
            break;
        case CameraMode::FPS:
            interiorManager->EnableInterior();
            break;
    }
}
