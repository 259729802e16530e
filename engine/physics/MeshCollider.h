#pragma once
// A mesh collider: a static triangle mesh, or with convex set the convex hull of the mesh's vertices.
// A non-convex mesh cannot move with a non-kinematic body: it is then left out (and logged).
#include <memory>

#include "engine/physics/Collider.h"
#include "engine/physics/CollisionMesh.h"

namespace engine {

class MeshCollider : public Collider {
public:
    const std::shared_ptr<const CollisionMesh>& sharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<const CollisionMesh> mesh);
    bool convex() const { return convex_; }
    void SetConvex(bool value);

protected:
    bool BuildShape(Vector3 lossyScale, physics_detail::ShapeBuild& out) const override;

private:
    std::shared_ptr<const CollisionMesh> mesh_;
    bool convex_ = false;
};

}  // namespace engine
