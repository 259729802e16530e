#pragma once
// A box collider: centre and size in the object's local space.
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 value);
    Vector3 size() const { return size_; }
    void SetSize(Vector3 value);

protected:
    bool BuildShape(Vector3 lossyScale, physics_detail::ShapeBuild& out) const override;

private:
    Vector3 center_;
    Vector3 size_ = Vector3::one();
};

}  // namespace engine
