/*
 * Places the camera rig relative to a car, either rigidly at a point of the car or trailing behind
 * its heading. A change of mode or target only raises snap_; the next LateUpdate() that finds a
 * car consumes it and jumps instead of easing. OnAfterLateUpdate() runs with or without a car.
 */
#include "engine/vehicle/VehicleCameraBase.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/vehicle/VehicleControllerBase.h"
#include "engine/vehicle/VehicleSceneManager.h"

namespace engine {

VehicleControllerBase* VehicleCameraBase::target() const {
    // A car set explicitly wins over the scene's active player vehicle, which is looked up anew on
    // each call.
    if (playerCar) return playerCar.get();
    if (auto* manager = VehicleSceneManager::Instance()) return manager->activePlayerVehicle.get();
    return nullptr;
}

void VehicleCameraBase::ChangeCamera() {
    // The remainder wraps the step back to 0 after index kModeCount - 1.
    int next = (static_cast<int>(cameraMode) + 1) % kModeCount;
    ChangeCamera(static_cast<CameraMode>(next));
}

void VehicleCameraBase::ChangeCamera(CameraMode mode) {
    cameraMode = mode;
    snap_ = true;
    ApplyFieldOfView();
}

void VehicleCameraBase::SetTarget(VehicleControllerBase* car) {
    playerCar = car;
    snap_ = true;
}

void VehicleCameraBase::ApplyFieldOfView() {
    if (auto* camera = GetComponentInChildren<Camera>(true))
        camera->SetFieldOfView(cameraMode == CameraMode::FPS ? FPSFieldOfView : TPSFieldOfView);
}

void VehicleCameraBase::LateUpdate() {
    VehicleControllerBase* car = target();
    if (car) {
        // Comparing cars also catches a new active player vehicle, which does not pass through
        // SetTarget().
        bool snap = snap_ || followed_.get() != car;
        followed_ = car;
        snap_ = false;
        if (snap) ApplyFieldOfView();
        Place(*car, snap);
    }
    OnAfterLateUpdate();
}

void VehicleCameraBase::Place(VehicleControllerBase& car, bool snap) {
    Transform& carTransform = car.transform();
    Transform& rig = transform();
    if (cameraMode == CameraMode::FPS) {
        rig.SetPosition(carTransform.TransformPoint(FPSOffset));
        rig.SetRotation(carTransform.rotation());
        return;
    }
    bool distanced = cameraMode == CameraMode::TPSDistanced;
    float distance = distanced ? TPSDistancedDistance : TPSDistance;
    float height = distanced ? TPSDistancedHeight : TPSHeight;
    // Swing round behind the car's heading, with damping.
    float carYaw = carTransform.eulerAngles().y;
    if (snap) {
        yaw_ = carYaw;
    } else {
        // Exponential easing keeps the swing independent of the frame rate: damping 3 over a 0.1 s
        // frame gives t = 1 - exp(-0.3), about 0.26.
        float t = 1.0f - std::exp(-TPSRotationDamping * Time::deltaTime());
        // DeltaAngle takes the shorter way round: from 350 to 10 degrees it is +20, not -340.
        yaw_ += Mathf::DeltaAngle(yaw_, carYaw) * t;
    }
    Quaternion heading = Quaternion::Euler(0, yaw_, 0);
    // Aims at 35% of the rig's height above the car, so a rig 2 units up looks down at a point 0.7
    // up.
    Vector3 focus = carTransform.position() + Vector3::up() * (height * 0.35f);
    Vector3 position =
        carTransform.position() - heading * Vector3::forward() * distance + Vector3::up() * height;
    rig.SetPosition(position);
    rig.SetRotation(Quaternion::LookRotation(focus - position));
}

}  // namespace engine
