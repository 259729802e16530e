#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

// A model read from a data asset: shared materials and meshes, and a tree of objects with their
// transforms, renderers, box colliders and lens flares. Every copy built shares the materials and
// meshes, as copies of one template do.
//
// Data: {"materials": [{"name", "shader", "colors": {"_Color": "#RRGGBBAA"}, "floats": {...},
// "keywords": [...], "globalIllumination": "EmissiveIsBlack"}], "meshes": [{"name", "vertices": [x, y,
// z, ...], "uv": [u, v, ...], "subMeshes": [[a, b, c, ...], ...]}], "root": {"name", "position": [x, y,
// z], "rotation": [x, y, z] (degrees), "scale": [x, y, z], "mesh": i, "materials": [i, ...], "box":
// {"center": [...], "size": [...], "trigger": false}, "meshCollider": false (a static collider of the
// node's mesh), "tag": "...", "lensFlare": {"brightness": b, "color": "#..."}, "children": [...]}}
class ModelTemplate {
public:
    // Throws std::runtime_error naming the path when the data is missing or malformed.
    explicit ModelTemplate(const std::string& resourcePath);

    const std::string& path() const { return path_; }
    // The whole data asset, for the parts of it that the game reads itself.
    const engine::Json& data() const { return *data_; }
    const std::vector<std::shared_ptr<engine::Material>>& materials() const { return materials_; }
    const std::vector<std::shared_ptr<engine::Mesh>>& meshes() const { return meshes_; }

    // Builds the object tree as a root object of the scene.
    engine::GameObject& Build(engine::Scene& scene) const;
    // Builds another object tree of the same data (a node of the same form as "root") with the
    // model's materials and meshes.
    engine::GameObject& Build(engine::Scene& scene, const engine::Json& root) const;

private:
    void BuildObject(const engine::Json& node, engine::GameObject& object) const;

    std::string path_;
    std::shared_ptr<const engine::Json> data_;  // the model's file, shared with the resource store
    std::vector<std::shared_ptr<engine::Material>> materials_;
    std::vector<std::shared_ptr<engine::Mesh>> meshes_;
};
