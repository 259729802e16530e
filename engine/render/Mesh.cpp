/*
 * Stores the vertex lists and triangle indices of a mesh and derives normals, tangents and bounds
 * from them on request. The setters check their input before they store it, so a throw leaves the
 * mesh as it was and the recalculations can index without checks. Vertices come first, since
 * normals, texture coordinates and triangles are checked against their count; tangents are worked
 * out last, from all of these. Derived data does not follow later vertex moves by itself.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {
namespace {
// An empty list passes, which is how a caller takes a list away; 3 entries for 4 vertices throw.
template <typename T>
void CheckCount(const std::vector<T>& list, size_t vertexCount, const char* what) {
    if (!list.empty() && list.size() != vertexCount)
        throw std::invalid_argument(std::string("Mesh.") + what + ": " + std::to_string(list.size()) +
                                    " entries for " + std::to_string(vertexCount) + " vertices");
}
}  // namespace

void Mesh::SetVertices(std::vector<Vector3> vertices) {
    // The old triangles have to fit the new vertices, so shrinking a mesh below its highest index
    // needs Clear or smaller triangle lists first.
    for (const auto& subMesh : subMeshes_)
        for (int index : subMesh)
            if (static_cast<size_t>(index) >= vertices.size())
                throw std::invalid_argument("Mesh.SetVertices: triangles use vertex " +
                                            std::to_string(index));
    vertices_ = std::move(vertices);
    // Only the count is compared: lists of the same length survive and may describe the old shape
    // until they are set or recalculated.
    if (normals_.size() != vertices_.size()) normals_.clear();
    if (tangents_.size() != vertices_.size()) tangents_.clear();
    if (uv_.size() != vertices_.size()) uv_.clear();
    ++revision_;
}

void Mesh::MoveVertices(std::span<const Vector3> values) {
    if (values.size() > vertices_.size())
        throw std::invalid_argument("Mesh.MoveVertices: " + std::to_string(values.size()) + " places for " +
                                    std::to_string(vertices_.size()) + " vertices");
    // Normals, tangents and bounds keep their old values here; callers that need them to match
    // recalculate them after the move.
    std::copy(values.begin(), values.end(), vertices_.begin());
    ++revision_;
}

void Mesh::SetNormals(std::vector<Vector3> normals) {
    CheckCount(normals, vertices_.size(), "SetNormals");
    normals_ = std::move(normals);
    ++revision_;
}

void Mesh::SetTangents(std::vector<Vector4> tangents) {
    CheckCount(tangents, vertices_.size(), "SetTangents");
    tangents_ = std::move(tangents);
    ++revision_;
}

void Mesh::SetUVs(std::vector<Vector2> uv) {
    CheckCount(uv, vertices_.size(), "SetUVs");
    uv_ = std::move(uv);
    ++revision_;
}

void Mesh::SetSubMeshCount(int count) {
    // A count of 0 or less gives one sub-mesh, so sub-mesh 0 exists at any time.
    subMeshes_.resize(static_cast<size_t>(std::max(1, count)));
    ++revision_;
}

const std::vector<int>& Mesh::GetTriangles(int subMesh) const {
    if (subMesh < 0 || subMesh >= subMeshCount())
        throw std::invalid_argument("Mesh.GetTriangles: no sub-mesh " + std::to_string(subMesh));
    return subMeshes_[static_cast<size_t>(subMesh)];
}

void Mesh::CheckTriangles(const std::vector<int>& triangles) const {
    if (triangles.size() % 3 != 0)
        throw std::invalid_argument("Mesh.SetTriangles: " + std::to_string(triangles.size()) +
                                    " indices are not whole triangles");
    for (int index : triangles)
        if (index < 0 || static_cast<size_t>(index) >= vertices_.size())
            throw std::invalid_argument("Mesh.SetTriangles: vertex " + std::to_string(index) + " of " +
                                        std::to_string(vertices_.size()));
}

void Mesh::SetTriangles(std::vector<int> triangles, int subMesh) {
    if (subMesh < 0 || subMesh >= subMeshCount())
        throw std::invalid_argument("Mesh.SetTriangles: no sub-mesh " + std::to_string(subMesh));
    // Checked before the move, so a bad list leaves the sub-mesh's old triangles in place.
    CheckTriangles(triangles);
    subMeshes_[static_cast<size_t>(subMesh)] = std::move(triangles);
    ++revision_;
}

std::vector<int> Mesh::triangles() const {
    std::vector<int> all;
    for (const auto& subMesh : subMeshes_) all.insert(all.end(), subMesh.begin(), subMesh.end());
    return all;
}

void Mesh::SetTriangles(std::vector<int> triangles) {
    CheckTriangles(triangles);
    subMeshes_.assign(1, std::move(triangles));
    ++revision_;
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3> normals(vertices_.size());
    // Each face adds its vector to its three corners, so a vertex shared by several faces ends up
    // with their blend. Right triangles with legs of 1 and 2 add vectors of length 1 and 4.
    for (const auto& subMesh : subMeshes_)
        for (size_t t = 0; t + 2 < subMesh.size(); t += 3) {
            const int a = subMesh[t], b = subMesh[t + 1], c = subMesh[t + 2];
            // The cross product's length is twice the face's area: bigger faces weigh more.
            Vector3 face = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
            normals[a] += face;
            normals[b] += face;
            normals[c] += face;
        }
    // Scaling to unit length waits until the sums are complete; doing it per face would lose the
    // area weights.
    for (auto& n : normals) n = n.normalized();
    normals_ = std::move(normals);
    ++revision_;
}

void Mesh::RecalculateTangents() {
    // The loops below index both lists by vertex, so each must be full; an empty mesh passes with
    // nothing to do.
    if (normals_.size() != vertices_.size() || uv_.size() != vertices_.size())
        throw std::invalid_argument("Mesh.RecalculateTangents: needs normals and texture coordinates");
    std::vector<Vector3> tan(vertices_.size()), bitan(vertices_.size());
    for (const auto& subMesh : subMeshes_)
        for (size_t t = 0; t + 2 < subMesh.size(); t += 3) {
            const int a = subMesh[t], b = subMesh[t + 1], c = subMesh[t + 2];
            Vector3 e1 = vertices_[b] - vertices_[a], e2 = vertices_[c] - vertices_[a];
            Vector2 d1 = uv_[b] - uv_[a], d2 = uv_[c] - uv_[a];
            // Solves e1 = s * d1.x + u * d1.y and e2 = s * d2.x + u * d2.y for s and u, the
            // directions in which the texture's x and y grow. With d1 = (1, 0) and d2 = (0, 1),
            // det is 1, s is e1 and u is e2.
            float det = d1.x * d2.y - d2.x * d1.y;
            // A face whose texture coordinates lie on one line or point has no such directions,
            // and dividing by det would blow up; it adds nothing.
            if (std::abs(det) < 1e-12f) continue;
            float r = 1.0f / det;
            Vector3 s = (e1 * d2.y - e2 * d1.y) * r;
            Vector3 u = (e2 * d1.x - e1 * d2.x) * r;
            for (int i : {a, b, c}) {
                tan[i] += s;
                bitan[i] += u;
            }
        }
    std::vector<Vector4> tangents(vertices_.size());
    for (size_t i = 0; i < vertices_.size(); ++i) {
        const Vector3 n = normals_[i];
        // Takes out the part of the sum that lies along the normal, leaving the tangent
        // perpendicular to a unit normal.
        Vector3 t = (tan[i] - n * Vector3::Dot(n, tan[i])).normalized();
        // w is the side on which the second texture direction lies, so Cross(n, t) * w rebuilds
        // it; mirrored texture coordinates give -1.
        float w = Vector3::Dot(Vector3::Cross(n, t), bitan[i]) < 0 ? -1.0f : 1.0f;
        tangents[i] = {t.x, t.y, t.z, w};
    }
    tangents_ = std::move(tangents);
    ++revision_;
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = {};
        return;
    }
    // Starting from the first vertex rather than zero keeps the origin out of the box of a mesh
    // that lies away from it.
    Vector3 lo = vertices_[0], hi = vertices_[0];
    for (const auto& v : vertices_) {
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
    }
    // Stored as centre and full size: x from -1 to 3 gives centre 1 and size 4.
    bounds_ = {(lo + hi) * 0.5f, hi - lo};
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    tangents_.clear();
    uv_.clear();
    subMeshes_.assign(1, {});
    bounds_ = {};
    ++revision_;
}

}  // namespace engine
