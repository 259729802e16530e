/*
 * Turns a centre, radius, full height and axis into a Bullet capsule. Each setter that accepts its
 * value calls ShapeChanged, and BuildShape applies the object's scale, since a capsule cannot be
 * stretched unevenly and stay a capsule.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine {

void CapsuleCollider::SetCenter(Vector3 value) {
    center_ = value;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float value) {
    radius_ = value;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float value) {
    height_ = value;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int value) {
    // BuildShape indexes its scale array with the direction, so other values must not be stored.
    if (value < 0 || value > 2) {
        Log::Error("CapsuleCollider.SetDirection: the direction is 0 (X), 1 (Y) or 2 (Z), got " +
                   std::to_string(value));
        return;
    }
    direction_ = value;
    ShapeChanged();
}

bool CapsuleCollider::BuildShape(Vector3 lossyScale, physics_detail::ShapeBuild& out) const {
    float s[3] = {std::abs(lossyScale.x), std::abs(lossyScale.y), std::abs(lossyScale.z)};
    float along = s[direction_];
    // The larger sideways scale sets the radius: scale (1, 2, 3) along Y gives along = 2 and
    // across = 3.
    float across = std::max(s[(direction_ + 1) % 3], s[(direction_ + 2) % 3]);
    float r = std::max(std::abs(radius_) * across, 1e-4f);
    // The height cannot fall below the two caps, so a short capsule becomes a sphere and the
    // cylinder length never goes negative.
    float total = std::max(std::abs(height_) * along, 2 * r);
    float cylinder = total - 2 * r;
    // Bullet takes the length without caps: radius 0.5 and height 2 pass a cylinder of 1.
    if (direction_ == 0)
        out.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
    else if (direction_ == 2)
        out.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
    else
        out.shape = std::make_unique<btCapsuleShape>(r, cylinder);
    // Uses the signed scale, unlike the sizes, so mirroring moves the centre to the other side.
    out.offset = Vector3::Scale(center_, lossyScale);
    out.volume = 3.14159265f * r * r * cylinder + 4.18879f * r * r * r;
    return true;
}

}  // namespace engine
