/*
 * Turns the centre and radius into a Bullet sphere at the object's scale; both setters report the
 * change through ShapeChanged.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsInternal.h"

namespace engine {

void SphereCollider::SetCenter(Vector3 value) {
    center_ = value;
    ShapeChanged();
}

void SphereCollider::SetRadius(float value) {
    radius_ = value;
    ShapeChanged();
}

bool SphereCollider::BuildShape(Vector3 lossyScale, physics_detail::ShapeBuild& out) const {
    float scale = std::max({std::abs(lossyScale.x), std::abs(lossyScale.y), std::abs(lossyScale.z)});
    // Radius 0.5 at scale (1, -2, 1) gives 1; the floor keeps a zero radius or scale from making
    // an empty sphere.
    float r = std::max(std::abs(radius_) * scale, 1e-4f);
    out.shape = std::make_unique<btSphereShape>(r);
    out.offset = Vector3::Scale(center_, lossyScale);
    out.volume = 4.18879f * r * r * r;
    return true;
}

}  // namespace engine
