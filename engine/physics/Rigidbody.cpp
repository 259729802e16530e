/*
 * Wraps one Bullet body that exists from construction but takes part in physics only between
 * OnEnable and OnDisable. Bullet places the body at its centre of mass while the engine places the
 * object at its own origin, so poses pass through Offset in both directions. While the body has no
 * world, the transform holds the pose instead. Changes to mass, kinematic state or centre of mass
 * go to the world through BodyChanged, and Update only smooths what the transform shows between
 * steps.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
using namespace physics_detail;

Rigidbody::Rigidbody() : state_(std::make_unique<BodyState>()) {
    BodyState& bs = *state_;
    bs.compound = std::make_unique<btCompoundShape>();
    // There is no motion state, so poses are read from and written to the body directly. The body
    // keeps a raw pointer to the compound, which BodyState owns.
    btRigidBody::btRigidBodyConstructionInfo info(mass_, nullptr, bs.compound.get(), btVector3(1, 1, 1));
    info.m_friction = kFriction;
    info.m_restitution = 0;
    info.m_linearDamping = 0;
    info.m_angularDamping = kAngularDamping;
    info.m_linearSleepingThreshold = kSleepLinear;
    info.m_angularSleepingThreshold = kSleepAngular;
    bs.body = std::make_unique<btRigidBody>(info);
}

Rigidbody::~Rigidbody() {
    // Unlike OnDisable, destruction does not ask for the colliders to be reattached.
    if (PhysicsWorld* w = state_->world) w->RemoveBody(*this, false);
}

void Rigidbody::OnEnable() {
    PhysicsWorld::Of(gameObject().scene()).AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (PhysicsWorld* w = state_->world) w->RemoveBody(*this, true);
}

void Rigidbody::SetMass(float value) {
    // Bullet treats a mass of zero as a static body, so SetMass(0) stores 1e-7 instead.
    mass_ = std::max(value, 1e-7f);
    if (PhysicsWorld* w = state_->world) w->BodyChanged(*this);
}

void Rigidbody::SetIsKinematic(bool value) {
    if (kinematic_ == value) return;
    kinematic_ = value;
    if (PhysicsWorld* w = state_->world) w->BodyChanged(*this);
}

void Rigidbody::SetUseGravity(bool value) {
    useGravity_ = value;
    btRigidBody& b = *state_->body;
    if (value) {
        // Without the flag, Bullet overwrites a body's gravity whenever the world's gravity is set
        // or the body is added; with it, the zero set below stays.
        b.setFlags(b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        b.setGravity(ToBt(Physics::gravity()));
    } else {
        b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.setGravity(btVector3(0, 0, 0));
    }
    // A sleeping body would otherwise hang where it is after gravity is turned on.
    if (state_->world && !kinematic_) b.activate(true);
}

Vector3 Rigidbody::velocity() const {
    return FromBt(state_->body->getLinearVelocity());
}

void Rigidbody::SetVelocity(Vector3 value) {
    if (kinematic_) return;
    state_->body->setLinearVelocity(ToBt(value));
    state_->body->activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
    return FromBt(state_->body->getAngularVelocity());
}

void Rigidbody::SetAngularVelocity(Vector3 value) {
    if (kinematic_) return;
    state_->body->setAngularVelocity(ToBt(value));
    state_->body->activate(true);
}

Vector3 Rigidbody::position() const {
    if (!state_->world) return transform().position();
    // Steps back from the centre of mass in the body's own axes: an unrotated body at (0, 5, 0)
    // with centre (0, 1, 0) has its object at (0, 4, 0).
    return FromBt((state_->body->getWorldTransform() * Offset(-state_->centerOfMass)).getOrigin());
}

Quaternion Rigidbody::rotation() const {
    if (!state_->world) return transform().rotation();
    return FromBt(state_->body->getWorldTransform().getRotation());
}

namespace {
void PlaceBody(Rigidbody& rb, BodyState& bs, const btTransform& objectXf) {
    // A teleport: even a kinematic body gains no speed from it (moving its transform does).
    btTransform bodyXf = objectXf * Offset(bs.centerOfMass);
    bs.body->setWorldTransform(bodyXf);
    // Bullet takes a kinematic body's speed from the gap between these two transforms, so both get
    // the same pose.
    bs.body->setInterpolationWorldTransform(bodyXf);
    if (!rb.isKinematic()) bs.body->activate(true);
    bs.poseSetByScript = true;
    Pose p = bs.current;
    p.position = FromBt(objectXf.getOrigin());
    p.rotation = FromBt(objectXf.getRotation());
    // With equal poses Update has nothing to blend, so the object does not glide across the jump.
    bs.previous = bs.current = p;
}
}  // namespace

void Rigidbody::SetPosition(Vector3 value) {
    BodyState& bs = *state_;
    if (!bs.world) {
        transform().SetPosition(value);
        return;
    }
    // Raycast batches may be reading this world on worker threads, so they must finish before the
    // body moves.
    PhysicsWorld::WaitForQueries();
    btTransform objectXf = bs.body->getWorldTransform() * Offset(-bs.centerOfMass);
    objectXf.setOrigin(ToBt(value));
    PlaceBody(*this, bs, objectXf);
    // Refreshes the broadphase box now, so queries before the next step find the body at its new
    // place.
    if (bs.inBulletWorld) bs.world->dynamicsWorld().updateSingleAabb(bs.body.get());
    bs.world->PlaceTriggers(*this);
}

void Rigidbody::SetRotation(Quaternion value) {
    BodyState& bs = *state_;
    if (!bs.world) {
        transform().SetRotation(value);
        return;
    }
    PhysicsWorld::WaitForQueries();
    btTransform objectXf = bs.body->getWorldTransform() * Offset(-bs.centerOfMass);
    // The object's origin stays put and the centre of mass swings around it: with centre (1, 0,
    // 0), a half turn about y takes the centre from one side of the origin to the other.
    objectXf.setRotation(ToBt(value));
    PlaceBody(*this, bs, objectXf);
    if (bs.inBulletWorld) bs.world->dynamicsWorld().updateSingleAabb(bs.body.get());
    bs.world->PlaceTriggers(*this);
}

Vector3 Rigidbody::centerOfMass() const {
    return state_->centerOfMass;
}

void Rigidbody::SetCenterOfMass(Vector3 value) {
    BodyState& bs = *state_;
    // From here on the centre is the given one. In a world BodyChanged has to apply it, because
    // the body's pose depends on it; outside one it can be stored directly.
    bs.autoCenterOfMass = false;
    bs.manualCenterOfMass = value;
    if (bs.world)
        bs.world->BodyChanged(*this);
    else
        bs.centerOfMass = value;
}

Vector3 Rigidbody::worldCenterOfMass() const {
    if (state_->world) return FromBt(state_->body->getCenterOfMassPosition());
    return transform().position() + transform().rotation() * state_->centerOfMass;
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (kinematic_ || !state_->world) return;
    btRigidBody& b = *state_->body;
    switch (mode) {
        case ForceMode::Force:
            b.applyCentralForce(ToBt(force));
            break;
        case ForceMode::Acceleration:
            // Scaling by mass cancels Bullet's division: 2 m/s² on 3 kg is applied as 6 N. Forces
            // add up until the step, while impulses and velocity changes act at once.
            b.applyCentralForce(ToBt(force * mass_));
            break;
        case ForceMode::Impulse:
            b.applyCentralImpulse(ToBt(force));
            break;
        case ForceMode::VelocityChange:
            b.setLinearVelocity(b.getLinearVelocity() + ToBt(force));
            break;
    }
    b.activate(true);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (kinematic_ || !state_->world) return;
    btRigidBody& b = *state_->body;
    switch (mode) {
        case ForceMode::Force:
            b.applyTorque(ToBt(torque));
            break;
        case ForceMode::Acceleration: {
            btMatrix3x3 inverse = b.getInvInertiaTensorWorld();
            // Torque is inertia times angular acceleration, and Bullet keeps the inverse tensor,
            // so it is inverted back: an inverse moment of 0.25 and an acceleration of 2 give a
            // torque of 8. A singular tensor has no inverse, and the call then adds no torque.
            if (inverse.determinant() != 0) b.applyTorque(inverse.inverse() * ToBt(torque));
            break;
        }
        case ForceMode::Impulse:
            b.applyTorqueImpulse(ToBt(torque));
            break;
        case ForceMode::VelocityChange:
            b.setAngularVelocity(b.getAngularVelocity() + ToBt(torque));
            break;
    }
    b.activate(true);
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode, bool wakeUp) {
    if (kinematic_ || !state_->world) return;
    btRigidBody& b = *state_->body;
    // The lever arm runs from the centre of mass in world axes. A force of (0, 0, 10) at arm (2,
    // 0, 0) adds a torque of (0, -20, 0); one through the centre adds none.
    btVector3 rel = ToBt(position) - b.getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force:
            b.applyForce(ToBt(force), rel);
            break;
        case ForceMode::Acceleration:
            b.applyForce(ToBt(force * mass_), rel);
            break;
        case ForceMode::Impulse:
            b.applyImpulse(ToBt(force), rel);
            break;
        case ForceMode::VelocityChange:
            b.applyImpulse(ToBt(force * mass_), rel);
            break;
    }
    if (wakeUp) b.activate(true);
}

Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
    const btRigidBody& b = *state_->body;
    return FromBt(b.getVelocityInLocalPoint(ToBt(worldPoint) - b.getCenterOfMassPosition()));
}

Vector3 Rigidbody::inertiaTensor() const {
    const btVector3& inverse = state_->body->getInvInertiaDiagLocal();
    // An inverse of zero means the body cannot turn about that axis, and is reported as 0 rather
    // than infinity.
    auto moment = [](btScalar i) { return i > 0 ? static_cast<float>(1.0 / i) : 0.0f; };
    return {moment(inverse.x()), moment(inverse.y()), moment(inverse.z())};
}

bool Rigidbody::IsSleeping() const {
    return state_->world && !kinematic_ && state_->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep() {
    if (!state_->world || kinematic_) return;
    btRigidBody& b = *state_->body;
    // Cleared so that the body does not resume its old motion when woken.
    b.setLinearVelocity(btVector3(0, 0, 0));
    b.setAngularVelocity(btVector3(0, 0, 0));
    b.forceActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (!kinematic_) state_->body->activate(true);
}

btRigidBody& Rigidbody::body() const {
    return *state_->body;
}

PhysicsWorld* Rigidbody::world() const {
    return state_->world;
}

void Rigidbody::Update() {
    BodyState& bs = *state_;
    if (interpolation_ != RigidbodyInterpolation::Interpolate || !bs.world || kinematic_) return;
    if (bs.previous == bs.current) return;
    float dt = Time::fixedDeltaTime();
    // With steps of 0.02 s, a frame at 1.03 after a step at 1.02 gives 0.5, halfway between the
    // last two poses. The clamp prevents running past the current pose, and a zero step shows it
    // directly.
    float alpha = dt > 0 ? std::clamp((Time::time() - Time::fixedTime()) / dt, 0.0f, 1.0f) : 1.0f;
    transform().SetPosition(Vector3::Lerp(bs.previous.position, bs.current.position, alpha));
    transform().SetRotation(Quaternion::Slerp(bs.previous.rotation, bs.current.rotation, alpha));
    bs.lastWritten = ComposePose(transform());
}

}  // namespace engine
