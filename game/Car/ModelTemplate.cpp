/*
 * Loads a model description from JSON once and builds object trees from it as often as asked. The
 * constructor turns the material and mesh lists into shared objects in file order and keeps the
 * JSON. Build then walks a node tree whose nodes name meshes and materials by their position in
 * those lists, so objects built from one template share them. Errors in the lists are thrown from
 * the constructor with the resource path added, while a bad node throws only when it is built.
 */
#include "Car/ModelTemplate.h"

#include <stdexcept>

#include "Utilities/Extensions.h"
#include "engine/core/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/LensFlare.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"

namespace {

// Only a missing key gives the fallback; a value with fewer than three numbers throws from at().
engine::Vector3 ReadVector(const engine::Json& node, const char* key, engine::Vector3 fallback) {
    if (!node.contains(key)) return fallback;
    const auto& v = node.at(key);
    return {v.at(0).get<float>(), v.at(1).get<float>(), v.at(2).get<float>()};
}

std::shared_ptr<engine::Material> ReadMaterial(const engine::Json& j) {
    auto material = std::make_shared<engine::Material>(j.at("name").get<std::string>(),
                                                       j.value("shader", std::string("Standard")));
    // Held in a named variable because items() only refers to the object; called on a temporary in
    // the loop header, it would outlive what it points to.
    const engine::Json colors = j.value("colors", engine::Json::object());
    for (const auto& [name, hex] : colors.items())
        material->SetColor(name, Extensions::ToColorFromHex(hex.get<std::string>()));
    const engine::Json floats = j.value("floats", engine::Json::object());
    for (const auto& [name, value] : floats.items()) material->SetFloat(name, value.get<float>());
    const engine::Json keywords = j.value("keywords", engine::Json::array());
    for (const auto& keyword : keywords) material->EnableKeyword(keyword.get<std::string>());
    using GI = engine::MaterialGlobalIlluminationFlags;
    const std::string gi = j.value("globalIllumination", std::string("EmissiveIsBlack"));
    // An unknown name ends up as EmissiveIsBlack, the same as a missing one.
    material->SetGlobalIlluminationFlags(gi == "BakedEmissive"      ? GI::BakedEmissive
                                         : gi == "RealtimeEmissive" ? GI::RealtimeEmissive
                                         : gi == "None"             ? GI::None
                                                                    : GI::EmissiveIsBlack);
    return material;
}

std::shared_ptr<engine::Mesh> ReadMesh(const engine::Json& j) {
    auto mesh = std::make_shared<engine::Mesh>(j.at("name").get<std::string>());
    const auto& flat = j.at("vertices");
    std::vector<engine::Vector3> vertices;
    // The list is flat, x, y, z in turn, and an incomplete tail is dropped: 7 numbers give two
    // vertices.
    for (size_t i = 0; i + 2 < flat.size(); i += 3)
        vertices.push_back({flat[i].get<float>(), flat[i + 1].get<float>(), flat[i + 2].get<float>()});
    mesh->SetVertices(std::move(vertices));
    if (j.contains("uv")) {
        const auto& uv = j.at("uv");
        std::vector<engine::Vector2> coordinates;
        for (size_t i = 0; i + 1 < uv.size(); i += 2)
            coordinates.push_back({uv[i].get<float>(), uv[i + 1].get<float>()});
        mesh->SetUVs(std::move(coordinates));
    }
    const auto& subMeshes = j.at("subMeshes");
    // The count goes first, so that each index passed to SetTriangles names an existing submesh.
    mesh->SetSubMeshCount(static_cast<int>(subMeshes.size()));
    for (size_t s = 0; s < subMeshes.size(); ++s)
        mesh->SetTriangles(subMeshes[s].get<std::vector<int>>(), static_cast<int>(s));
    // Order matters: normals come from the vertices and triangles set above, and tangents need
    // both normals and texture coordinates, so a mesh without coordinates gets none.
    mesh->RecalculateNormals();
    if (!mesh->uv().empty()) mesh->RecalculateTangents();
    mesh->RecalculateBounds();
    return mesh;
}

}  // namespace

ModelTemplate::ModelTemplate(const std::string& resourcePath) : path_(resourcePath) {
    auto data = engine::Resources::LoadJson(resourcePath);
    if (!data || !data->is_object())
        throw std::runtime_error("ModelTemplate: no model data at " + resourcePath);
    // Kept for the template's lifetime, since Build reads the root node from it each time.
    data_ = std::move(data);
    try {
        // Read in place: the meshes are most of the file.
        if (auto it = data_->find("materials"); it != data_->end() && it->is_array())
            for (const auto& m : *it) materials_.push_back(ReadMaterial(m));
        if (auto it = data_->find("meshes"); it != data_->end() && it->is_array())
            for (const auto& m : *it) meshes_.push_back(ReadMesh(m));
        // Checked here so that a file without a root fails on loading and not at the first Build.
        // The handler below catches this too and adds the path.
        if (!data_->contains("root")) throw std::runtime_error("no root object");
    } catch (const std::exception& e) {
        throw std::runtime_error("ModelTemplate " + resourcePath + ": " + e.what());
    }
}

engine::GameObject& ModelTemplate::Build(engine::Scene& scene) const {
    return Build(scene, data_->at("root"));
}

// The node may be one other than the file's root, but its mesh and material indexes are still
// looked up in this template's lists.
engine::GameObject& ModelTemplate::Build(engine::Scene& scene, const engine::Json& root) const {
    auto& object = scene.CreateObject(root.value("name", path_));
    BuildObject(root, object);
    return object;
}

// Sets up the given object from its node, then creates each child under it and calls itself for
// that child, so a parent is complete before its children. Transforms are local, relative to the
// parent.
void ModelTemplate::BuildObject(const engine::Json& node, engine::GameObject& object) const {
    auto& t = object.transform();
    t.SetLocalPosition(ReadVector(node, "position", engine::Vector3::zero()));
    t.SetLocalEulerAngles(ReadVector(node, "rotation", engine::Vector3::zero()));
    t.SetLocalScale(ReadVector(node, "scale", engine::Vector3::one()));
    if (node.contains("mesh")) {
        object.AddComponent<engine::MeshFilter>().SetSharedMesh(meshes_.at(node.at("mesh").get<size_t>()));
        std::vector<std::shared_ptr<engine::Material>> slots;
        // Slots follow the order of the node's list, and an index may repeat: [1, 0, 1] gives
        // three slots from two materials.
        if (auto indexes = node.find("materials"); indexes != node.end())
            for (const auto& index : *indexes) slots.push_back(materials_.at(index.get<size_t>()));
        object.AddComponent<engine::MeshRenderer>().SetSharedMaterials(std::move(slots));
    }
    if (node.contains("tag")) object.SetTag(node.at("tag").get<std::string>());
    if (node.contains("box")) {
        auto& box = object.AddComponent<engine::BoxCollider>();
        box.SetCenter(ReadVector(node.at("box"), "center", engine::Vector3::zero()));
        box.SetSize(ReadVector(node.at("box"), "size", engine::Vector3::one()));
        box.SetIsTrigger(node.at("box").value("trigger", false));
    }
    // The collider takes its shape from the node's mesh, so the flag has no effect on a node
    // without one.
    if (node.value("meshCollider", false) && node.contains("mesh")) {
        const auto& mesh = *meshes_.at(node.at("mesh").get<size_t>());
        auto shape = std::make_shared<engine::CollisionMesh>();
        shape->vertices = mesh.vertices();
        for (int s = 0; s < mesh.subMeshCount(); ++s) {
            const auto& triangles = mesh.GetTriangles(s);
            // All submeshes index the same vertex list, so their triangles can be joined without
            // shifting: submeshes of 6 and 3 indexes give 9, which is three triangles.
            shape->triangles.insert(shape->triangles.end(), triangles.begin(), triangles.end());
        }
        object.AddComponent<engine::MeshCollider>().SetSharedMesh(std::move(shape));
    }
    if (node.contains("lensFlare")) {
        const auto& f = node.at("lensFlare");
        auto& flare = object.AddComponent<engine::LensFlare>();
        flare.SetBrightness(f.value("brightness", 1.0f));
        flare.SetColor(Extensions::ToColorFromHex(f.value("color", std::string("#FFFFFFFF"))));
    }
    // A child must have a name, or at() throws; only the top object falls back to the path.
    if (auto children = node.find("children"); children != node.end())
        for (const auto& child : *children)
            BuildObject(child, object.CreateChild(child.at("name").get<std::string>()));
}
