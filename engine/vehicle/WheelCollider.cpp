#include "engine/vehicle/WheelCollider.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {
btVector3 Bt(Vector3 v) {
    return {v.x, v.y, v.z};
}
Vector3 Vec(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

// The mass a push along `dir` at `rel` (from the centre of mass) meets.
float EffectiveMass(const btRigidBody& b, const btVector3& rel, const btVector3& dir) {
    btVector3 arm = rel.cross(dir);
    btScalar inverse = b.getInvMass() + dir.dot((b.getInvInertiaTensorWorld() * arm).cross(rel));
    return inverse > btScalar(1e-9) ? static_cast<float>(1.0 / inverse) : 0.0f;
}

// The bump stop's stiffness over the spring's once the suspension runs out of travel.
constexpr float kBumpStop = 8.0f;
// Below this rolling speed (m/s) slips are measured against it, so that they stay finite.
constexpr float kSlipSpeedFloor = 1.0f;
// Tyres lose a little speed to rolling (per second, as a share of the wheel's spin).
constexpr float kRollingResistance = 0.02f;
}  // namespace

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    if (!grounded_) return false;
    hit = hit_;
    return true;
}

float WheelCollider::rpm() const {
    return omega_ * 60.0f / (2.0f * Mathf::PI);
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
    Transform& t = transform();
    Quaternion bodyRotation = t.rotation();
    if (auto* body = GetComponentInParent<Rigidbody>()) bodyRotation = body->transform().rotation();
    position = hasPose_ ? centre_ : t.position() - (bodyRotation * Vector3::up()) * suspensionDistance;
    rotation = bodyRotation * Quaternion::Euler(0, steerAngle, 0) * Quaternion::Euler(spinAngle_, 0, 0);
}

void WheelCollider::ResetSpin() {
    omega_ = 0;
}

bool WheelCollider::Cast(Rigidbody& body, Vector3 up, Vector3& mount, float& distance) {
    // The mount moves with the body where the simulation has it (the transforms may show the body
    // between two steps).
    Transform& bodyTransform = body.transform();
    Vector3 local =
        Quaternion::Inverse(bodyTransform.rotation()) * (transform().position() - bodyTransform.position());
    mount = body.position() + body.rotation() * local;
    RaycastHit ray;
    float reach = suspensionDistance + radius;
    bool got = Physics::Raycast(mount, -up, ray, reach, layerMask, QueryTriggerInteraction::Ignore, &body);
    if (!got) {
        grounded_ = false;
        extension_ = suspensionDistance;
        distance = reach;
        return false;
    }
    grounded_ = true;
    distance = ray.distance;
    hit_.point = ray.point;
    hit_.normal = ray.normal;
    hit_.collider = ray.collider;
    return true;
}

void WheelCollider::UpdateContact(Rigidbody& body) {
    Vector3 up = body.rotation() * Vector3::up();
    Vector3 mount;
    float distance;
    Cast(body, up, mount, distance);
    extension_ = std::clamp(distance - radius, 0.0f, suspensionDistance);
    centre_ = mount - up * extension_;
    hasPose_ = true;
    previousExtension_ = extension_;
}

void WheelCollider::Simulate(Rigidbody& body, float dt) {
    BeginStep(body, dt);
    for (int i = 0; i < kFrictionIterations; ++i) SolveFriction(body);
    EndStep(dt);
}

void WheelCollider::BeginStep(Rigidbody& body, float dt) {
    solving_ = false;
    if (!(dt > 0)) return;
    btRigidBody& b = body.body();
    inertia_ = std::max(0.5f * mass * radius * radius, 0.01f);
    Vector3 up = body.rotation() * Vector3::up();
    Vector3 mount;
    float distance;
    bool wasGrounded = grounded_;
    bool contact = Cast(body, up, mount, distance);
    body_ = &body;

    // Drive torque turns the wheel whether or not it touches anything.
    omega_ += motorTorque * dt / inertia_;

    brakeLimit_ = std::max(brakeTorque, 0.0f) * dt;
    accBrake_ = 0;
    if (!contact) {
        extension_ = suspensionDistance;
        centre_ = mount - up * extension_;
        hasPose_ = true;
        previousExtension_ = extension_;
        hit_ = WheelHit{};
        // In the air the brakes only stop the wheel.
        float brake = brakeLimit_ / inertia_;
        omega_ = std::fabs(omega_) <= brake ? 0.0f : omega_ - Mathf::Sign(omega_) * brake;
        brakeLimit_ = 0;
        return;
    }
    float raw = distance - radius;
    extension_ = std::clamp(raw, 0.0f, suspensionDistance);
    centre_ = mount - up * extension_;
    hasPose_ = true;
    float extensionSpeed = previousExtension_ < 0 ? 0.0f : (extension_ - previousExtension_) / dt;
    previousExtension_ = extension_;

    // The spring holds the wheel's share of the body at the rest point; the damper resists the
    // suspension's motion; past the end of the travel the bump stop takes over.
    float rest = suspensionSpring.targetPosition * suspensionDistance;
    float weight = sprungMass * static_cast<float>(b.getGravity().length());
    float force =
        weight + suspensionSpring.spring * (rest - extension_) - suspensionSpring.damper * extensionSpeed;
    if (raw < 0) force += suspensionSpring.spring * kBumpStop * -raw;
    force = std::max(force, 0.0f);
    Vector3 normal = hit_.normal.sqrMagnitude() > 0 ? hit_.normal : up;
    float upShare = std::max(Vector3::Dot(normal, up), 0.0f);
    rel_ = hit_.point - Vec(b.getCenterOfMassPosition());
    b.applyForce(Bt(up * (force * upShare)), Bt(rel_));
    hit_.force = force;

    // The tyre's directions on the ground.
    Quaternion steer = body.rotation() * Quaternion::Euler(0, steerAngle, 0);
    forward_ = Vector3::ProjectOnPlane(steer * Vector3::forward(), normal).normalized();
    if (forward_.sqrMagnitude() == 0) forward_ = steer * Vector3::forward();
    side_ = Vector3::Cross(normal, forward_).normalized();
    hit_.forwardDir = forward_;
    hit_.sidewaysDir = side_;

    // What the grip allows this step (by how the tyre slid at the end of the last step), and the
    // masses the tyre's pushes meet.
    if (!wasGrounded) lastForwardSlip_ = lastSidewaysSlip_ = 0;
    massSide_ = EffectiveMass(b, Bt(rel_), Bt(side_));
    massForward_ = EffectiveMass(b, Bt(rel_), Bt(forward_));
    massCombined_ = massForward_ > 0 ? 1.0f / (1.0f / massForward_ + radius * radius / inertia_) : 0.0f;
    maxForward_ = forwardFriction.GripLimit(lastForwardSlip_) * force * dt;
    maxSide_ = sidewaysFriction.GripLimit(lastSidewaysSlip_) * force * dt;
    hit_.forwardSlip = lastForwardSlip_;
    hit_.sidewaysSlip = lastSidewaysSlip_;
    accForward_ = accSide_ = 0;
    predicted_ = false;
    dt_ = dt;
    solving_ = force > 0 && maxForward_ > 0 && maxSide_ > 0;
}

bool WheelCollider::InsideGrip(float forward, float side) const {
    return (forward / maxForward_) * (forward / maxForward_) + (side / maxSide_) * (side / maxSide_) <= 1.0f;
}

void WheelCollider::SolveFriction(Rigidbody& body) {
    if (!solving_) return;
    btRigidBody& b = body.body();
    // The tyre answers for the contact's motion at the end of the step: what gravity and the
    // springs will add in the step counts too (else a parked car on a slope creeps).
    if (!predicted_) {
        predicted_ = true;
        btVector3 linear = (b.getGravity() + b.getTotalForce() * b.getInvMass()) * dt_;
        btVector3 angular = (b.getInvInertiaTensorWorld() * b.getTotalTorque()) * dt_;
        coming_ = Vec(linear + angular.cross(Bt(rel_)));
    }
    Vector3 v = Vec(b.getVelocityInLocalPoint(Bt(rel_))) + coming_;
    float vf = Vector3::Dot(v, forward_);
    float vs = Vector3::Dot(v, side_);
    float side = accSide_ - vs * massSide_;

    // A brake strong enough holds the wheel still, and a tyre that grips holds the car with it
    // (a parked car): stop both at once.
    if (brakeLimit_ > 0) {
        float dForward = -vf * massForward_;
        float forward = accForward_ + dForward;
        float brake = accBrake_ - omega_ * inertia_ + dForward * radius;
        if (std::fabs(brake) <= brakeLimit_ && InsideGrip(forward, side)) {
            b.applyImpulse(Bt(forward_ * dForward + side_ * (side - accSide_)), Bt(rel_));
            accForward_ = forward;
            accSide_ = side;
            accBrake_ = brake;
            omega_ = 0;
            return;
        }
    }

    // Otherwise the push that would make the tyre roll without sliding, added to what this step
    // pushed so far and held to the friction ellipse.
    float forward = accForward_ + (omega_ * radius - vf) * massCombined_;
    if (!InsideGrip(forward, side)) {
        float k = (forward / maxForward_) * (forward / maxForward_) + (side / maxSide_) * (side / maxSide_);
        float scale = 1.0f / std::sqrt(k);
        forward *= scale;
        side *= scale;
    }
    float dForward = forward - accForward_, dSide = side - accSide_;
    accForward_ = forward;
    accSide_ = side;
    b.applyImpulse(Bt(forward_ * dForward + side_ * dSide), Bt(rel_));
    omega_ -= dForward * radius / inertia_;

    // The brake holds the wheel against the car, as far as its torque goes: a brake stronger than
    // the tyre's grip locks the wheel, a weaker one slows the car through the tyre.
    if (brakeLimit_ > 0) {
        float brake = std::clamp(accBrake_ - omega_ * inertia_, -brakeLimit_, brakeLimit_);
        omega_ += (brake - accBrake_) / inertia_;
        accBrake_ = brake;
    }
}

void WheelCollider::EndStep(float dt) {
    if (!(dt > 0)) return;
    // A wheel that found no grip to push against still feels its brakes.
    if (!solving_ && brakeLimit_ > 0) {
        float brake = brakeLimit_ / inertia_;
        omega_ = std::fabs(omega_) <= brake ? 0.0f : omega_ - Mathf::Sign(omega_) * brake;
    }
    // How the tyre slides after this step's pushes: what the grip of the next step depends on.
    if (grounded_ && body_) {
        btRigidBody& b = body_->body();
        Vector3 v = Vec(b.getVelocityInLocalPoint(Bt(rel_)));
        float vf = Vector3::Dot(v, forward_);
        float vs = Vector3::Dot(v, side_);
        float rolling = std::max(std::fabs(vf), kSlipSpeedFloor);
        lastForwardSlip_ = (omega_ * radius - vf) / rolling;
        lastSidewaysSlip_ = vs / rolling;
        hit_.forwardSlip = lastForwardSlip_;
        hit_.sidewaysSlip = lastSidewaysSlip_;
    } else {
        lastForwardSlip_ = lastSidewaysSlip_ = 0;
    }
    solving_ = false;
    brakeLimit_ = 0;
    // Rolling resistance slows the wheel a little.
    omega_ -= omega_ * std::min(kRollingResistance * dt, 1.0f);
    spinAngle_ = std::fmod(spinAngle_ + omega_ * dt * Mathf::Rad2Deg, 360.0f);
}

}  // namespace engine
