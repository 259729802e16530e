#pragma once
// A triangle mesh: vertices with normals, tangents and texture coordinates, and one triangle list per
// sub-mesh (a renderer's slot i draws sub-mesh i). Front faces are wound so that
// Cross(b - a, c - a) points out of them.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

struct Bounds {
    Vector3 center;
    Vector3 size;
    Vector3 min() const { return center - size * 0.5f; }
    Vector3 max() const { return center + size * 0.5f; }
};

class Mesh {
public:
    Mesh() = default;
    explicit Mesh(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    void SetName(std::string value) { name_ = std::move(value); }

    const std::vector<Vector3>& vertices() const { return vertices_; }
    // Throws std::invalid_argument when a triangle would point past the new vertices; normals,
    // tangents and texture coordinates of another count are dropped.
    void SetVertices(std::vector<Vector3> vertices);
    int vertexCount() const { return static_cast<int>(vertices_.size()); }
    // Moves the first values.size() vertices to the given places, keeping the rest, the triangles and
    // every other list; nothing is allocated. Throws std::invalid_argument for more values than
    // vertices.
    void MoveVertices(std::span<const Vector3> values);

    // Each list is empty or has one entry per vertex; another count throws std::invalid_argument.
    const std::vector<Vector3>& normals() const { return normals_; }
    void SetNormals(std::vector<Vector3> normals);
    const std::vector<Vector4>& tangents() const { return tangents_; }
    void SetTangents(std::vector<Vector4> tangents);
    const std::vector<Vector2>& uv() const { return uv_; }
    void SetUVs(std::vector<Vector2> uv);

    int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    // Adds empty sub-meshes or drops the last ones.
    void SetSubMeshCount(int count);
    const std::vector<int>& GetTriangles(int subMesh) const;
    // Index triples into the vertices. Throws std::invalid_argument for a count that is not a
    // multiple of 3, an index outside the vertices, or a sub-mesh outside 0..subMeshCount.
    void SetTriangles(std::vector<int> triangles, int subMesh);
    // Every sub-mesh's triangles in sub-mesh order; setting them leaves one sub-mesh.
    std::vector<int> triangles() const;
    void SetTriangles(std::vector<int> triangles);

    // Vertex normals from the triangles, each face weighted by its area.
    void RecalculateNormals();
    // Tangents from the normals and texture coordinates; needs both.
    void RecalculateTangents();
    void RecalculateBounds();
    const Bounds& bounds() const { return bounds_; }

    void Clear();
    std::uint64_t revision() const { return revision_; }

private:
    void CheckTriangles(const std::vector<int>& triangles) const;

    std::string name_;
    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector4> tangents_;
    std::vector<Vector2> uv_;
    std::vector<std::vector<int>> subMeshes_{std::vector<int>{}};
    Bounds bounds_;
    std::uint64_t revision_ = 0;
};

}  // namespace engine
