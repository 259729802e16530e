/*
 * Builds a flat grid by laying out vertices row by row, joining them into two triangles per cell,
 * and letting the mesh compute its normals and bounds at the end. The anchor only shifts the
 * vertices, and the orientation only chooses whether rows advance along y or z.
 */
#include "Car/CreatePlane.h"

#include <string>
#include <vector>

#include "engine/core/Log.h"

std::shared_ptr<engine::Mesh> CreatePlane::CreateMesh(int ws, int ls, float w, float l, AnchorPoint anchor,
                                                      Orientation orientation) {
    if (ws < 1 || ls < 1) {
        engine::Log::Error("CreatePlane.CreateMesh: a plane needs at least one segment each way, not " +
                           std::to_string(ws) + " x " + std::to_string(ls));
        return nullptr;
    }
    // The anchor's offset from the centre, later subtracted so that the anchor lands on the
    // origin. With w = 4 and l = 2, TopLeft gives ox = -2 and oy = 1: x runs from 0 to 4 and the
    // other axis from -2 to 0.
    float ox = 0, oy = 0;
    switch (anchor) {
        case AnchorPoint::TopLeft:
            ox = -w / 2, oy = l / 2;
            break;
        case AnchorPoint::TopHalf:
            oy = l / 2;
            break;
        case AnchorPoint::TopRight:
            ox = w / 2, oy = l / 2;
            break;
        case AnchorPoint::RightHalf:
            ox = w / 2;
            break;
        case AnchorPoint::LeftHalf:
            ox = -w / 2;
            break;
        case AnchorPoint::BottomRight:
            ox = w / 2, oy = -l / 2;
            break;
        case AnchorPoint::BottomHalf:
            oy = -l / 2;
            break;
        case AnchorPoint::BottomLeft:
            ox = -w / 2, oy = -l / 2;
            break;
        // Center keeps both offsets at 0.
        default:
            break;
    }
    std::vector<engine::Vector3> vertices;
    std::vector<engine::Vector2> uv;
    std::vector<engine::Vector4> tangents;
    for (int r = 0; r <= ls; ++r)
        for (int c = 0; c <= ws; ++c) {
            const float x = w / static_cast<float>(ws) * static_cast<float>(c) - w / 2 - ox;
            const float e = l / static_cast<float>(ls) * static_cast<float>(r) - l / 2 - oy;
            vertices.push_back(orientation == Orientation::Vertical ? engine::Vector3{x, e, 0}
                                                                    : engine::Vector3{x, 0, e});
            uv.push_back({static_cast<float>(c) / static_cast<float>(ws),
                          static_cast<float>(r) / static_cast<float>(ls)});
            // The tangent follows +x, the direction in which u grows.
            tangents.push_back({1, 0, 0, -1});
        }
    std::vector<int> triangles;
    for (int r = 0; r < ls; ++r)
        for (int c = 0; c < ws; ++c) {
            // A row holds ws + 1 vertices. With ws = 2 the first cell has a = 0 and d = 3, giving
            // the triangles 0, 3, 1 and 3, 4, 1. Both wind the same way, so the whole grid faces
            // one side.
            const int a = (ws + 1) * r + c;
            const int d = (ws + 1) * (r + 1) + c;
            triangles.insert(triangles.end(), {a, d, a + 1, d, d + 1, a + 1});
        }
    auto mesh = std::make_shared<engine::Mesh>("Plane");
    mesh->SetVertices(std::move(vertices));
    mesh->SetUVs(std::move(uv));
    mesh->SetTangents(std::move(tangents));
    mesh->SetTriangles(std::move(triangles), 0);
    // Needs the vertices and triangles already in place.
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}
