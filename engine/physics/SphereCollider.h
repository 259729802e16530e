#pragma once
// A sphere collider: centre in the object's local space and radius, scaled by the largest axis scale.
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 value);
    float radius() const { return radius_; }
    void SetRadius(float value);

protected:
    bool BuildShape(Vector3 lossyScale, physics_detail::ShapeBuild& out) const override;

private:
    Vector3 center_;
    float radius_ = 0.5f;
};

}  // namespace engine
