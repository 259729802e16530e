#pragma once
// One wheel of a vehicle: its physics wheel (a WheelCollider on the same object), the model that
// shows it, its camber, and what the controller's engine, brakes and assists ask of it.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/vehicle/WheelCollider.h"

namespace engine {

class VehicleControllerBase;

class VehicleWheel : public Component {
public:
    // The wheel model that follows the physics wheel.
    Ref<Transform> wheelModel;
    // Tilt of the wheel model's top towards the car (negative) or away from it (degrees).
    float camber = 0.0f;
    // What this wheel may do: the drive type decides which wheels the engine drives; the
    // controller sets steering on the front and the handbrake on the rear wheels.
    bool canPower = true;
    bool canSteer = false;
    bool canBrake = true;
    bool canHandbrake = false;
    // Shares of the controller's torques and steering this wheel takes.
    float powerMultiplier = 1.0f;
    float steeringMultiplier = 1.0f;
    float brakingMultiplier = 1.0f;
    float handbrakeMultiplier = 1.0f;

    // The physics wheel on this object (made when missing).
    WheelCollider& wheelCollider() const;
    VehicleControllerBase* carController() const { return carController_.get(); }
    // Whether the wheel is on the left of its car (by its place, not its name).
    bool isLeft() const { return isLeft_; }
    // Whether the wheel is on the car's front axle.
    bool isFront() const { return isFront_; }

    // The tyre slides: the slip is past the grip's peak.
    bool isSkidding() const { return skidding_; }
    // How hard the tyre slips, 0 rolling to 1 and more sliding.
    float totalSlip() const { return totalSlip_; }
    // Tyre smoke given off now (0 none to 1 thick), while particle effects are on.
    float smokeRate() const { return smokeRate_; }
    // Skid marks left since the wheel was made, while skid marks are on: one per step of skidding.
    int skidmarkCount() const { return skidmarkCount_; }

    // Finds the physics wheel, the model and the controller; the first call does the work, later
    // calls nothing (the customization applier calls it before it builds wheel models).
    void Start() override;
    // Puts the wheel model where the physics wheel is, with its steering, spin and camber.
    void WheelAlign();
    // The wheel's part of its controller's fixed step: grip, skids and smoke, then torques,
    // brakes and steering from the controller, then the start of the physics wheel's step (the
    // controller solves the tyres of all its wheels together and ends their steps). `idle` skips
    // the torques and steering and takes the drive off.
    void PhysicsStep(WheelBody& body, bool idle);
    void Awake() override;
    void Update() override;
    // Without an enabled controller the wheel still holds its car up, with no drive.
    void FixedUpdate() override;

private:
    void UpdateFriction();
    void UpdateSkidsAndSmoke();
    void ApplyTorques();

    mutable Ref<WheelCollider> collider_;
    Ref<VehicleControllerBase> carController_;
    bool startedUp_ = false;
    bool isLeft_ = false;
    bool isFront_ = false;
    bool skidding_ = false;
    float totalSlip_ = 0;
    float smokeRate_ = 0;
    int skidmarkCount_ = 0;
    WheelFrictionCurve baseForward_, baseSideways_;
};

}  // namespace engine
