#include "engine/vehicle/WheelCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {
// A rotation about one of the body's own axes (0 x, 1 y, 2 z), cheaper than Euler angles.
Quaternion About(int axis, float degrees) {
    float half = degrees * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(half);
    return {axis == 0 ? s : 0.0f, axis == 1 ? s : 0.0f, axis == 2 ? s : 0.0f, std::cos(half)};
}

// The bump stop's stiffness over the spring's once the suspension runs out of travel.
constexpr float kBumpStop = 8.0f;
// Below this rolling speed (m/s) slips are measured against it, so that they stay finite.
constexpr float kSlipSpeedFloor = 1.0f;
// Tyres lose a little speed to rolling (per second, as a share of the wheel's spin).
constexpr float kRollingResistance = 0.02f;
}  // namespace

WheelBody WheelBody::Of(Rigidbody& body, float dt) {
    WheelBody b;
    b.body = &body;
    b.dt = dt;
    b.inverseMass = body.mass() > 0 ? 1.0f / body.mass() : 0.0f;
    b.position = body.position();
    b.rotation = body.rotation();
    Vector3 inertia = body.inertiaTensor();
    auto inverse = [](float i) { return i > 0 ? 1.0f / i : 0.0f; };
    b.inverseInertia = {inverse(inertia.x), inverse(inertia.y), inverse(inertia.z)};
    b.axes[0] = b.rotation * Vector3::right();
    b.axes[1] = b.rotation * Vector3::up();
    b.axes[2] = b.rotation * Vector3::forward();
    b.centerOfMass = body.worldCenterOfMass();
    b.comingVelocity = body.useGravity() ? Physics::gravity() * dt : Vector3{};
    return b;
}

Vector3 WheelBody::InverseInertiaTimes(Vector3 v) const {
    return axes[0] * (inverseInertia.x * Vector3::Dot(axes[0], v)) +
           axes[1] * (inverseInertia.y * Vector3::Dot(axes[1], v)) +
           axes[2] * (inverseInertia.z * Vector3::Dot(axes[2], v));
}

float WheelBody::EffectiveMass(Vector3 offset, Vector3 direction) const {
    Vector3 arm = Vector3::Cross(offset, direction);
    float inverse = inverseMass + Vector3::Dot(direction, Vector3::Cross(InverseInertiaTimes(arm), offset));
    return inverse > 1e-9f ? 1.0f / inverse : 0.0f;
}

void WheelBody::AddComingForce(Vector3 force, Vector3 offset) {
    comingVelocity += force * (inverseMass * dt);
    comingAngularVelocity += InverseInertiaTimes(Vector3::Cross(offset, force)) * dt;
}

Vector3 WheelBody::ComingVelocityAt(Vector3 offset) const {
    return comingVelocity + Vector3::Cross(comingAngularVelocity, offset);
}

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
    if (!lastBody_) const_cast<WheelCollider*>(this)->lastBody_ = GetComponentInParent<Rigidbody>();
    Quaternion bodyRotation = lastBody_ ? lastBody_->transform().rotation() : t.rotation();
    position = hasPose_ ? centre_ : t.position() - (bodyRotation * Vector3::up()) * suspensionDistance;
    rotation = bodyRotation * About(1, steerAngle) * About(0, spinAngle_);
}

void WheelCollider::ResetSpin() {
    omega_ = 0;
}

bool WheelCollider::Cast(Rigidbody& body, Vector3 bodyPosition, Quaternion bodyRotation, Vector3& mount,
                         float& distance) {
    // The mount moves with the body where the simulation has it (the transforms may show the body
    // between two steps).
    if (lastBody_.get() != &body) lastBody_ = &body;
    Transform& bodyTransform = body.transform();
    Transform& own = transform();
    Vector3 local = own.parent() == &bodyTransform
                        ? Vector3::Scale(own.localPosition(), bodyTransform.localScale())
                        : bodyTransform.InverseTransformPoint(own.position());
    mount = bodyPosition + bodyRotation * local;
    Vector3 up = bodyRotation * Vector3::up();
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
    Quaternion rotation = body.rotation();
    Vector3 up = rotation * Vector3::up();
    Vector3 mount;
    float distance;
    Cast(body, body.position(), rotation, mount, distance);
    extension_ = std::clamp(distance - radius, 0.0f, suspensionDistance);
    centre_ = mount - up * extension_;
    hasPose_ = true;
    previousExtension_ = extension_;
}

void WheelCollider::Simulate(Rigidbody& body, float dt) {
    WheelBody b = WheelBody::Of(body, dt);
    BeginStep(b);
    for (int i = 0; i < kFrictionIterations; ++i) SolveFriction(b);
    EndStep(dt);
}

void WheelCollider::BeginStep(WheelBody& b) {
    solving_ = false;
    const float dt = b.dt;
    if (!(dt > 0) || !b.body) return;
    Rigidbody& body = *b.body;
    body_ = &body;
    inertia_ = std::max(0.5f * mass * radius * radius, 0.01f);
    Vector3 up = b.rotation * Vector3::up();
    Vector3 mount;
    float distance;
    bool wasGrounded = grounded_;
    bool contact = Cast(body, b.position, b.rotation, mount, distance);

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
    float weight = sprungMass * (body.useGravity() ? Physics::gravity().magnitude() : 0.0f);
    float force =
        weight + suspensionSpring.spring * (rest - extension_) - suspensionSpring.damper * extensionSpeed;
    if (raw < 0) force += suspensionSpring.spring * kBumpStop * -raw;
    force = std::max(force, 0.0f);
    Vector3 normal = hit_.normal.sqrMagnitude() > 0 ? hit_.normal : up;
    float upShare = std::max(Vector3::Dot(normal, up), 0.0f);
    rel_ = hit_.point - b.centerOfMass;
    Vector3 push = up * (force * upShare);
    body.AddForceAtPosition(push, hit_.point, ForceMode::Force, false);
    b.AddComingForce(push, rel_);
    hit_.force = force;

    // The tyre's directions on the ground.
    // Steering turns the body's forward towards its right.
    float steer = steerAngle * Mathf::Deg2Rad;
    Vector3 steered = b.rotation * Vector3{std::sin(steer), 0, std::cos(steer)};
    forward_ = Vector3::ProjectOnPlane(steered, normal).normalized();
    if (forward_.sqrMagnitude() == 0) forward_ = steered;
    side_ = Vector3::Cross(normal, forward_).normalized();
    hit_.forwardDir = forward_;
    hit_.sidewaysDir = side_;

    // What the grip allows this step (by how the tyre slid at the end of the last step), and the
    // masses the tyre's pushes meet.
    if (!wasGrounded) lastForwardSlip_ = lastSidewaysSlip_ = 0;
    massSide_ = b.EffectiveMass(rel_, side_);
    massForward_ = b.EffectiveMass(rel_, forward_);
    massCombined_ = massForward_ > 0 ? 1.0f / (1.0f / massForward_ + radius * radius / inertia_) : 0.0f;
    maxForward_ = forwardFriction.GripLimit(lastForwardSlip_) * force * dt;
    maxSide_ = sidewaysFriction.GripLimit(lastSidewaysSlip_) * force * dt;
    hit_.forwardSlip = lastForwardSlip_;
    hit_.sidewaysSlip = lastSidewaysSlip_;
    accForward_ = accSide_ = 0;
    solving_ = force > 0 && maxForward_ > 0 && maxSide_ > 0;
}

bool WheelCollider::InsideGrip(float forward, float side) const {
    return (forward / maxForward_) * (forward / maxForward_) + (side / maxSide_) * (side / maxSide_) <= 1.0f;
}

void WheelCollider::SolveFriction(const WheelBody& b) {
    if (!solving_ || !b.body) return;
    Rigidbody& body = *b.body;
    Vector3 v = body.GetPointVelocity(hit_.point) + b.ComingVelocityAt(rel_);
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
            body.AddForceAtPosition(forward_ * dForward + side_ * (side - accSide_), hit_.point,
                                    ForceMode::Impulse, false);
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
    // Once the tyre has settled (a hundredth of a gram-metre per second), the body is left alone.
    if (std::fabs(dForward) + std::fabs(dSide) > 1e-5f)
        body.AddForceAtPosition(forward_ * dForward + side_ * dSide, hit_.point, ForceMode::Impulse, false);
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
        Vector3 v = body_->GetPointVelocity(hit_.point);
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
