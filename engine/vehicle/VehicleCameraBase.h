#pragma once
// The follow camera of the player's car: behind it (third person), further behind and higher
// (third person distanced), or at the driver's eyes (first person). The camera rig is this
// component's object; a Camera below it turns with it. Games derive from it and add their work in
// the late-update hook.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class VehicleControllerBase;

class VehicleCameraBase : public Component {
public:
    enum class CameraMode { TPS = 0, TPSDistanced = 1, FPS = 2 };
    static constexpr int kModeCount = 3;

    // The car followed; the scene's active player vehicle when not set.
    Ref<VehicleControllerBase> playerCar;
    CameraMode cameraMode = CameraMode::TPS;

    // Third person: distance behind and height above the car (metres), and how fast the camera
    // swings round behind it (per second).
    float TPSDistance = 6.5f;
    float TPSHeight = 2.0f;
    float TPSDistancedDistance = 10.0f;
    float TPSDistancedHeight = 3.5f;
    float TPSRotationDamping = 3.0f;
    float TPSFieldOfView = 55.0f;
    // First person: the driver's eyes in the car's space, and the field of view there.
    Vector3 FPSOffset{-0.35f, 1.15f, 0.1f};
    float FPSFieldOfView = 65.0f;

    // The car followed now (the player car, else the active player vehicle).
    VehicleControllerBase* target() const;
    // Cycles to the next mode (after the last comes the first).
    void ChangeCamera();
    void ChangeCamera(CameraMode mode);
    // Follows another car, snapping to it in the next late update.
    void SetTarget(VehicleControllerBase* car);

    void LateUpdate() override;

protected:
    // Runs after the camera has moved in each late update.
    virtual void OnAfterLateUpdate() {}

private:
    void Place(VehicleControllerBase& car, bool snap);
    void ApplyFieldOfView();

    Ref<VehicleControllerBase> followed_;
    float yaw_ = 0;
    bool snap_ = true;
};

}  // namespace engine
