/*
 * Builds a Bullet shape from shared mesh data, either as a convex hull of the vertices or as a
 * triangle mesh. BuildShape scales the vertices first, since both forms use them, then branches on
 * the convex flag. It returns false when there are no vertices or, for a triangle mesh, no usable
 * triangle.
 */
#include "engine/physics/MeshCollider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine {

void MeshCollider::SetSharedMesh(std::shared_ptr<const CollisionMesh> mesh) {
    mesh_ = std::move(mesh);
    ShapeChanged();
}

void MeshCollider::SetConvex(bool value) {
    if (convex_ == value) return;
    convex_ = value;
    ShapeChanged();
}

bool MeshCollider::BuildShape(Vector3 lossyScale, physics_detail::ShapeBuild& out) const {
    using physics_detail::ToBt;
    if (!mesh_ || mesh_->vertices.empty()) return false;
    const auto& vertices = mesh_->vertices;
    // The bounds start inside out so that the first vertex sets both corners.
    btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT),
        hi(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT);
    std::vector<btVector3> points;
    points.reserve(vertices.size());
    for (Vector3 v : vertices) {
        points.push_back(ToBt(Vector3::Scale(v, lossyScale)));
        lo.setMin(points.back());
        hi.setMax(points.back());
    }
    btVector3 extent = hi - lo;
    // The volume is that of the bounding box, not of the mesh. The lower limit on each side keeps
    // a flat mesh from having volume 0.
    out.volume = std::max(extent.x(), 1e-3f) * std::max(extent.y(), 1e-3f) * std::max(extent.z(), 1e-3f);
    if (convex_) {
        // The stride is the size of btVector3 because it holds a fourth scalar after x, y and z.
        auto hull = std::make_unique<btConvexHullShape>(&points[0].x(), static_cast<int>(points.size()),
                                                        sizeof(btVector3));
        hull->optimizeConvexHull();
        // Bullet rounds a hull by its margin outward: keep that small.
        hull->setMargin(0.01f);
        out.shape = std::move(hull);
        return true;
    }
    const auto& tris = mesh_->triangles;
    auto mesh = std::make_unique<btTriangleMesh>(true, false);
    // A mirroring scale turns the faces inside out: wind them the other way.
    bool mirrored = lossyScale.x * lossyScale.y * lossyScale.z < 0;
    int count = static_cast<int>(vertices.size());
    int skipped = 0;
    // The bound stops before an incomplete triple: 7 indices give triangles at 0 and 3 and leave
    // one stray.
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        int a = tris[i], b = tris[i + 1], c = tris[i + 2];
        // Checked before the indices are used on points; a bad triangle is counted and the rest of
        // the mesh still collides.
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) {
            ++skipped;
            continue;
        }
        // Swapping two corners reverses the cross product that defines the front face.
        if (mirrored) std::swap(b, c);
        mesh->addTriangle(points[static_cast<size_t>(a)], points[static_cast<size_t>(b)],
                          points[static_cast<size_t>(c)]);
    }
    if (skipped > 0 || tris.size() % 3 != 0)
        Log::Error("MeshCollider on " + name() + ": the mesh has " + std::to_string(skipped) +
                   " triangles with vertex indices out of range and " + std::to_string(tris.size() % 3) +
                   " stray indices; they are left out");
    if (mesh->getNumTriangles() == 0) return false;
    // The shape refers to the triangle data without owning it, so the mesh is handed over in
    // out.mesh and must outlive the shape. Moving the unique_ptr leaves the address valid.
    out.shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
    out.mesh = std::move(mesh);
    out.concave = true;
    return true;
}

}  // namespace engine
