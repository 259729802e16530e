#pragma once
// A simulated body: the colliders on its object and below it (down to any other body) move with it.
//
// A dynamic body is moved by the simulation and writes its pose to its transform after each fixed
// step; setting the transform moves (teleports) the body at the next sync. A kinematic body is moved
// only by its transform (or by SetPosition/SetRotation) and pushes dynamic bodies out of its way.
// A disabled Rigidbody takes no part in physics; its colliders become static colliders.
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

class btRigidBody;

namespace engine {

class Collider;
class PhysicsWorld;
namespace physics_detail {
struct BodyState;
struct Access;
}  // namespace physics_detail

enum class ForceMode {
    Force,           // newtons, over the next step
    Acceleration,    // metres per second squared, whatever the mass
    Impulse,         // newton seconds, at once
    VelocityChange,  // metres per second, at once, whatever the mass
};

enum class RigidbodyInterpolation {
    None,
    // The transform shows the body between its last two steps, as far along as the frame's time is
    // past the last step, so that frames between steps move smoothly.
    Interpolate,
};

class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; }
    // At least 1e-7 kg.
    void SetMass(float value);
    bool isKinematic() const { return kinematic_; }
    void SetIsKinematic(bool value);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool value);
    RigidbodyInterpolation interpolation() const { return interpolation_; }
    void SetInterpolation(RigidbodyInterpolation value) { interpolation_ = value; }

    // Metres per second; setting wakes the body. A kinematic body reports how its transform moved it.
    Vector3 velocity() const;
    void SetVelocity(Vector3 value);
    // Radians per second about each world axis.
    Vector3 angularVelocity() const;
    void SetAngularVelocity(Vector3 value);

    // Where the simulation has the body's object: setting moves the body at once and its transform
    // at the next fixed step (or Physics::SyncTransforms' next write-back).
    Vector3 position() const;
    void SetPosition(Vector3 value);
    Quaternion rotation() const;
    void SetRotation(Quaternion value);

    // In the object's local space: by default the centre of the colliders' volumes.
    Vector3 centerOfMass() const;
    void SetCenterOfMass(Vector3 value);
    Vector3 worldCenterOfMass() const;

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    // A force (or impulse) at a point in the world, which also turns the body. Without wakeUp a
    // sleeping body stays asleep and an awake one may still fall asleep (a vehicle's wheels push
    // their body every step).
    void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force,
                            bool wakeUp = true);
    // The velocity of the body's point at a place in the world (metres per second).
    Vector3 GetPointVelocity(Vector3 worldPoint) const;
    // The body's moments of inertia about its centre of mass, along its own axes (kg m²).
    Vector3 inertiaTensor() const;

    // A sleeping body is not simulated until something touches it, a force or velocity is applied,
    // or it is woken. Bodies fall asleep by themselves after resting for two seconds.
    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    // The Bullet body (for engine facilities built on Bullet, such as the raycast vehicle). It lives
    // as long as this component and is in the world only while the component is enabled.
    btRigidBody& body() const;
    PhysicsWorld* world() const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    friend class PhysicsWorld;
    friend struct physics_detail::Access;
    friend class Collider;
    float mass_ = 1.0f;
    bool kinematic_ = false;
    bool useGravity_ = true;
    RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
    std::unique_ptr<physics_detail::BodyState> state_;
};

}  // namespace engine
