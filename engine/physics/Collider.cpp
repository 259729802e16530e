/*
 * Connects a collider's lifetime and settings to the physics world of its scene. Enabling adds it,
 * disabling or destroying removes it, and setting changes are passed on only while it is in a
 * world.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
using physics_detail::St;

// The state exists from construction on, so the other methods use it without a null check.
Collider::Collider() : state_(std::make_unique<physics_detail::ColliderState>()) {}

Collider::~Collider() {
    if (PhysicsWorld* w = state_->world) w->RemoveCollider(*this, false);
}

void Collider::SetIsTrigger(bool value) {
    if (isTrigger_ == value) return;
    if (state_->world) PhysicsWorld::WaitForQueries();  // batched raycasts read the flag
    isTrigger_ = value;
    ShapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
    return state_->body;
}

bool Collider::isInWorld() const {
    return state_->world != nullptr;
}

void Collider::OnEnable() {
    PhysicsWorld::Of(gameObject().scene()).AddCollider(*this);
}

void Collider::OnDisable() {
    if (PhysicsWorld* w = state_->world) w->RemoveCollider(*this, true);
}

// Call after the new value is stored. Outside a world it does nothing.
void Collider::ShapeChanged() {
    if (PhysicsWorld* w = state_->world) w->ColliderChanged(*this);
}

}  // namespace engine
