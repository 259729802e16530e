#pragma once
// Base of the colliders: a shape on a game object that takes part in physics while it is enabled.
//
// A collider moves with the nearest enabled Rigidbody on its object or above it; without one it is a
// static collider. Its object's layer decides what it collides with (Physics::IgnoreLayerCollision).
// A trigger collider pushes nothing and reports OnTriggerEnter/Stay/Exit instead of collisions.
// Contact callbacks reach every component of the collider's object and of its body's object
// (disabled components too, so that a callback can enable them); objects that are inactive or being
// destroyed get none. Disabling a collider, deactivating or destroying its object ends its contacts
// at once with the exit callbacks.
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
namespace physics_detail {
struct ColliderState;
struct ShapeBuild;
struct Access;
}  // namespace physics_detail

class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool value);
    // The body this collider moves with while it is in a world; none for a static collider.
    Rigidbody* attachedRigidbody() const;
    // Whether the collider is part of a physics world now (enabled on an active object).
    bool isInWorld() const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    Collider();
    // Builds the shape for the object's lossy scale. Returns false when there is nothing to build.
    virtual bool BuildShape(Vector3 lossyScale, physics_detail::ShapeBuild& out) const = 0;
    // To be called by the setters of the shape's settings.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    friend struct physics_detail::Access;
    friend class Rigidbody;
    bool isTrigger_ = false;
    std::unique_ptr<physics_detail::ColliderState> state_;
};

}  // namespace engine
