#pragma once
// A capsule collider: centre, radius, height (end to end, caps included) and the local axis it lies
// along (0 = X, 1 = Y, 2 = Z).
#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 value);
    float radius() const { return radius_; }
    void SetRadius(float value);
    float height() const { return height_; }
    void SetHeight(float value);
    int direction() const { return direction_; }
    // Values other than 0, 1 and 2 are logged and ignored.
    void SetDirection(int value);

protected:
    bool BuildShape(Vector3 lossyScale, physics_detail::ShapeBuild& out) const override;

private:
    Vector3 center_;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace engine
