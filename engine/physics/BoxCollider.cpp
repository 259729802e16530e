#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsInternal.h"

namespace engine {

void BoxCollider::SetCenter(Vector3 value) {
    center_ = value;
    ShapeChanged();
}

void BoxCollider::SetSize(Vector3 value) {
    size_ = value;
    ShapeChanged();
}

bool BoxCollider::BuildShape(Vector3 lossyScale, physics_detail::ShapeBuild& out) const {
    // Thin boxes keep a thickness Bullet can work with.
    auto half = [](float size, float scale) { return std::max(std::abs(size * scale) * 0.5f, 1e-4f); };
    btVector3 extents(half(size_.x, lossyScale.x), half(size_.y, lossyScale.y), half(size_.z, lossyScale.z));
    auto box = std::make_unique<btBoxShape>(extents);
    // Bullet keeps the margin inside a box: it must fit in the thinnest side.
    btScalar thinnest = std::min({extents.x(), extents.y(), extents.z()});
    box->setMargin(std::min(btScalar(0.04), thinnest * btScalar(0.5)));
    out.shape = std::move(box);
    out.offset = Vector3::Scale(center_, lossyScale);
    out.volume = 8 * extents.x() * extents.y() * extents.z();
    return true;
}

}  // namespace engine
