#pragma once
// A physics wheel: a ray from its object (the suspension's upper mount) down along the body's axis
// finds the ground; a spring and damper hold the body up and the tyre's grip pushes it along.
// The wheel does nothing on its own: the vehicle controller simulates its wheels in its fixed step,
// before the body's step. Distances in metres, torques in newton metres, angles in degrees.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/vehicle/WheelFrictionCurve.h"

namespace engine {

class Collider;
class Rigidbody;

// A suspension spring: the force per metre, the damping per metre per second, and the rest point
// as a share of the travel (1 fully extended, 0 fully compressed).
struct JointSpring {
    float spring = 35000.0f;
    float damper = 4500.0f;
    float targetPosition = 0.5f;
};

// Where a wheel touches the ground.
struct WheelHit {
    Vector3 point;
    Vector3 normal;
    // The tyre's rolling and sideways directions on the ground.
    Vector3 forwardDir;
    Vector3 sidewaysDir;
    // The suspension's push (newtons).
    float force = 0;
    // Slip along the rolling direction (positive spinning, negative locking) and sideways.
    float forwardSlip = 0;
    float sidewaysSlip = 0;
    Collider* collider = nullptr;
};

// The body a vehicle's wheels push during one fixed step: its mass and inertia, and the motion that
// gravity and the wheels' springs will give it in the step (the tyres answer for the motion at the
// end of the step, else a car parked on a slope creeps).
struct WheelBody {
    Rigidbody* body = nullptr;
    float dt = 0;
    float inverseMass = 0;
    // Where the simulation has the body's object.
    Vector3 position;
    Quaternion rotation;
    Vector3 inverseInertia;  // along the body's own axes
    Vector3 axes[3];         // the body's own axes in the world
    Vector3 centerOfMass;    // in the world
    Vector3 comingVelocity, comingAngularVelocity;

    // The body as the step begins, with gravity's part of the coming motion.
    static WheelBody Of(Rigidbody& body, float dt);
    Vector3 InverseInertiaTimes(Vector3 v) const;
    // The mass a push along `direction` at `offset` from the centre of mass meets.
    float EffectiveMass(Vector3 offset, Vector3 direction) const;
    // Adds what a force at `offset` will do over the step to the coming motion.
    void AddComingForce(Vector3 force, Vector3 offset);
    Vector3 ComingVelocityAt(Vector3 offset) const;
};

class WheelCollider : public Component {
public:
    float radius = 0.34f;
    float mass = 20.0f;
    float suspensionDistance = 0.2f;
    JointSpring suspensionSpring;
    WheelFrictionCurve forwardFriction{0.4f, 1.0f, 0.8f, 0.75f, 1.0f};
    WheelFrictionCurve sidewaysFriction{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};
    // What the ray sees.
    LayerMask layerMask = Physics::DefaultRaycastLayers;

    // Set by the controller each step.
    float motorTorque = 0;
    float brakeTorque = 0;
    float steerAngle = 0;

    bool isGrounded() const { return grounded_; }
    bool GetGroundHit(WheelHit& hit) const;
    // Revolutions per minute, positive rolling forward.
    float rpm() const;
    float angularVelocity() const { return omega_; }
    // The wheel's centre and rotation (steering and spin, no camber) in the world.
    void GetWorldPose(Vector3& position, Quaternion& rotation) const;
    // How far the wheel has turned about its axle since it was made (degrees).
    float spinAngle() const { return spinAngle_; }
    // The suspension's current extension, 0 fully compressed to suspensionDistance fully extended.
    float extension() const { return extension_; }
    // Weight the wheel carries at rest (kilograms), set by the controller from the body's mass.
    float sprungMass = 0;

    // One fixed step of the wheel against its body: finds the ground, pushes the body up and along,
    // and turns the wheel. A vehicle steps its wheels together in three phases instead, so that
    // the tyres share the body fairly: BeginStep for every wheel, SolveFriction for every wheel a
    // few times, EndStep for every wheel.
    void Simulate(Rigidbody& body, float dt);
    void BeginStep(WheelBody& body);
    void SolveFriction(const WheelBody& body);
    void EndStep(float dt);
    static constexpr int kFrictionIterations = 4;
    // The ground check alone, with no forces (a resting body).
    void UpdateContact(Rigidbody& body);
    // Stops the wheel turning.
    void ResetSpin();

private:
    bool Cast(Rigidbody& body, Vector3 bodyPosition, Quaternion bodyRotation, Vector3& mount,
              float& distance);
    bool InsideGrip(float forward, float side) const;
    bool grounded_ = false;
    WheelHit hit_;
    float omega_ = 0;
    float spinAngle_ = 0;
    float extension_ = 0;
    float previousExtension_ = -1;
    bool hasPose_ = false;
    Vector3 centre_;
    // The contact of the current step.
    bool solving_ = false;
    float inertia_ = 1;
    Vector3 rel_, forward_, side_;
    Rigidbody* body_ = nullptr;  // during a step only
    // The body the wheel last worked against.
    Ref<Rigidbody> lastBody_;
    float massSide_ = 0, massForward_ = 0, massCombined_ = 0;
    float maxForward_ = 0, maxSide_ = 0;
    float accForward_ = 0, accSide_ = 0;
    float brakeLimit_ = 0, accBrake_ = 0;
    float lastForwardSlip_ = 0, lastSidewaysSlip_ = 0;
    bool predicted_ = false;
    float dt_ = 0;
    Vector3 coming_;
};

}  // namespace engine
