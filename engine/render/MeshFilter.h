#pragma once
// Holds the mesh its object's MeshRenderer draws.
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshFilter : public Component {
public:
    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) {
        mesh_ = std::move(mesh);
        owned_ = false;
    }
    // This object's own copy of the mesh, made at the first request (none without a mesh).
    const std::shared_ptr<Mesh>& mesh() {
        if (mesh_ && !owned_) {
            mesh_ = std::make_shared<Mesh>(*mesh_);
            mesh_->SetName(mesh_->name() + " Instance");
            owned_ = true;
        }
        return mesh_;
    }

private:
    std::shared_ptr<Mesh> mesh_;
    bool owned_ = false;
};

}  // namespace engine
