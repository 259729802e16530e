/*
 * Ties one physics wheel to its car: preset and controller values go in as friction, torques and
 * steering, and slip comes back as skids and smoke. An enabled controller steps the wheel through
 * PhysicsStep; FixedUpdate takes over while the controller is disabled, so the two do not both
 * simulate a step. Start must capture the authored friction before UpdateFriction first writes the
 * curves.
 */
#include "engine/vehicle/VehicleWheel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/VehicleControllerBase.h"
#include "engine/vehicle/VehicleSettings.h"

namespace engine {

WheelCollider& VehicleWheel::wheelCollider() const {
    if (!collider_) {
        // The getter is const but may have to add the component, so the first call can change the
        // object; later calls use the cached reference.
        auto* self = const_cast<VehicleWheel*>(this);
        WheelCollider* found = GetComponent<WheelCollider>();
        self->collider_ = found ? found : &self->gameObject().AddComponent<WheelCollider>();
    }
    return *collider_;
}

void VehicleWheel::Awake() {
    wheelCollider();
}

void VehicleWheel::Start() {
    // A second run would take curves already scaled by the preset as the base and scale them
    // again, turning a factor of 0.7 into 0.49.
    if (startedUp_) return;
    startedUp_ = true;
    WheelCollider& c = wheelCollider();
    baseForward_ = c.forwardFriction;
    baseSideways_ = c.sidewaysFriction;
    carController_ = GetComponentInParent<VehicleControllerBase>();
    if (carController_) {
        VehicleControllerBase& car = *carController_;
        // Axle and side come from the car's wheel slots, so these must be set before this runs;
        // the rear right wheel leaves both flags false.
        isFront_ = car.frontLeftWheel.get() == this || car.frontRightWheel.get() == this;
        isLeft_ = car.frontLeftWheel.get() == this || car.rearLeftWheel.get() == this;
    }
    if (!wheelModel && transform().childCount() > 0) wheelModel = transform().GetChild(0);
}

void VehicleWheel::WheelAlign() {
    if (!wheelModel) return;
    WheelCollider& c = wheelCollider();
    Vector3 position;
    Quaternion rotation;
    c.GetWorldPose(position, rotation);
    // Steered about the car's vertical, tilted by the camber (negative: the top towards the car's
    // middle), then turned about its own axle.
    Quaternion body = carController_ ? carController_->transform().rotation() : transform().rotation();
    float tilt = isLeft_ ? -camber : camber;
    wheelModel->SetPosition(position);
    wheelModel->SetRotation(body * Quaternion::AngleAxis(c.steerAngle, Vector3::up()) *
                            Quaternion::AngleAxis(tilt, Vector3::forward()) *
                            Quaternion::AngleAxis(c.spinAngle(), Vector3::right()));
}

void VehicleWheel::Update() {
    VehicleControllerBase* car = carController_.get();
    // The model keeps its last local pose while the car is disabled or idle; a wheel without a
    // controller still follows its collider.
    if (car && (!car->isActiveAndEnabled() || car->wheelsIdle())) return;
    WheelAlign();
}

void VehicleWheel::UpdateFriction() {
    VehicleControllerBase* car = carController_.get();
    WheelCollider& c = wheelCollider();
    // Starting from the authored curves keeps the factors from piling up step after step and lets
    // a new preset take effect at the next step.
    c.forwardFriction = baseForward_;
    c.sidewaysFriction = baseSideways_;
    if (!car) return;
    const auto& preset = car->behavior();
    c.forwardFriction.stiffness = baseForward_.stiffness * preset.forwardGrip;
    float grip = isFront_ ? preset.frontGrip : preset.rearGrip;
    c.sidewaysFriction.extremumValue = baseSideways_.extremumValue * grip;
    c.sidewaysFriction.asymptoteValue =
        baseSideways_.asymptoteValue * grip * (isFront_ ? 1.0f : preset.rearSlideGrip);
    // The steering helper lends the rear tyres grip against sliding.
    if (!isFront_ && car->assists.steeringHelper)
        c.sidewaysFriction.stiffness =
            baseSideways_.stiffness * (1.0f + preset.steeringHelperStrength * 2.0f);
}

void VehicleWheel::UpdateSkidsAndSmoke() {
    WheelCollider& c = wheelCollider();
    WheelHit hit;
    // The physics wheel has not begun its new step here, so the contact and slips are those of the
    // last one.
    if (!c.GetGroundHit(hit)) {
        skidding_ = false;
        totalSlip_ = 0;
        smokeRate_ = 0;
        return;
    }
    // Slip is measured against the curve's peak, and the larger direction counts: a slip of 0.6
    // with a peak at 0.4 gives 1.5, so totalSlip_ becomes 0.5. The floor avoids a division by
    // zero.
    float forward = std::fabs(hit.forwardSlip) / std::max(c.forwardFriction.extremumSlip, 1e-3f);
    float side = std::fabs(hit.sidewaysSlip) / std::max(c.sidewaysFriction.extremumSlip, 1e-3f);
    totalSlip_ = std::max(forward, side) - 1.0f;
    if (totalSlip_ < 0) totalSlip_ = 0;
    skidding_ = totalSlip_ > 0;
    const auto& settings = VehicleSettings::Instance();
    if (skidding_ && settings.useSkidmarks) ++skidmarkCount_;
    // Smoke is thickest from twice the peak slip on, where totalSlip_ reaches 1.
    smokeRate_ = settings.useParticleEffects ? Mathf::Clamp01(totalSlip_) : 0.0f;
}

void VehicleWheel::ApplyTorques() {
    VehicleControllerBase* car = carController_.get();
    if (!car) return;
    WheelCollider& c = wheelCollider();
    c.motorTorque = car->WheelMotorTorque(*this);
    c.brakeTorque = car->WheelBrakeTorque(*this);
    c.steerAngle = car->WheelSteerAngle(*this);
}

void VehicleWheel::PhysicsStep(WheelBody& body, bool idle) {
    // The controller may step the wheel before its own Start has run, when the base curves are not
    // captured yet.
    if (!startedUp_) Start();
    UpdateFriction();
    UpdateSkidsAndSmoke();
    if (!carController_) return;
    // Idling clears just the drive; brake torque and steering angle keep the values last written.
    if (idle)
        wheelCollider().motorTorque = 0;
    else
        ApplyTorques();
    // Comes last because it reads the friction curves, torques and steering angle set above.
    wheelCollider().BeginStep(body);
}

void VehicleWheel::FixedUpdate() {
    VehicleControllerBase* car = carController_.get();
    // Stepping the wheel here under an enabled controller would apply suspension and tyre forces
    // twice. The controller reference is set in Start, so this also waits for the base curves.
    if (!car || car->isActiveAndEnabled()) return;
    Rigidbody* body = car->rigid();
    if (!body || !body->world() || body->isKinematic() || body->IsSleeping()) return;
    float dt = Time::fixedDeltaTime();
    UpdateFriction();
    UpdateSkidsAndSmoke();
    wheelCollider().motorTorque = 0;
    // Solves this wheel alone from start to end, with the brake torque and steering it was left
    // with.
    wheelCollider().Simulate(*body, dt);
}

}  // namespace engine
