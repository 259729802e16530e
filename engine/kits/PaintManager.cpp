/*
 * Queues decals and clears, then paints them on the CPU into the textures of paintable meshes. The
 * queue calls only record a request; Process takes the requests in order, fills the textures for a
 * clear, and for a decal tries the activated paintables. DrawDecal carries the mesh into the
 * decal's box, cuts its triangles to that box and walks the texels they cover in texture space,
 * blending picture, tint and mask. Fills and decal draws are noted in a log of bounded length.
 */
#include "engine/kits/PaintManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/kits/DecalPainter.h"
#include "engine/kits/Paintable.h"
#include "engine/kits/PaintedTexture.h"
#include "engine/math/Vector2.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"

namespace engine::kits {
namespace {

// The CPU pixels of a picture: a Texture2D, or a created RenderTexture's colour buffer.
const Texture2D* PixelsOf(const std::shared_ptr<const Texture>& texture) {
    // A null result makes DrawDecal paint plain white for the picture, or leave the mask out.
    if (!texture) return nullptr;
    if (auto* picture = dynamic_cast<const Texture2D*>(texture.get())) return picture;
    if (auto* target = dynamic_cast<const RenderTexture*>(texture.get())) return target->colorBuffer();
    return nullptr;
}

Color Sample(const Texture2D& picture, float u, float v) {
    const int x = static_cast<int>(std::floor(u * static_cast<float>(picture.width())));
    const int y = static_cast<int>(std::floor(v * static_cast<float>(picture.height())));
    return picture.GetPixel(x, y);  // clamped to the edge
}

// A corner of a triangle clipped to the decal's box: where it is in the box (each axis -0.5..0.5)
// and in the texture.
struct Corner {
    Vector3 box;
    Vector2 uv;
};

float Axis(Vector3 v, int axis) {
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

// Keeps the part of the polygon on the inner side of one face of the box.
std::vector<Corner> ClipAgainst(const std::vector<Corner>& polygon, int axis, float sign) {
    // With sign 1, a corner at 0.3 and the next at 0.7 are 0.2 inside and 0.2 outside, so t is 0.5
    // and the cut lands at 0.5. Texture coordinates are cut at the same share of the edge. Corners
    // exactly on the face are kept.
    std::vector<Corner> out;
    const size_t n = polygon.size();
    for (size_t i = 0; i < n; ++i) {
        const Corner& a = polygon[i];
        const Corner& b = polygon[(i + 1) % n];
        const float da = 0.5f - sign * Axis(a.box, axis);
        const float db = 0.5f - sign * Axis(b.box, axis);
        if (da >= 0) out.push_back(a);
        if ((da >= 0) != (db >= 0)) {
            // One distance is negative and the other is not, so the divisor can't be 0.
            const float t = da / (da - db);
            out.push_back({a.box + (b.box - a.box) * t, a.uv + (b.uv - a.uv) * t});
        }
    }
    return out;
}

// Straight-alpha "over": the decal's colour over what the texel holds.
Color32 Over(Color source, Color32 texel) {
    const Color dst = texel.ToColor();
    const float a = std::clamp(source.a, 0.0f, 1.0f);
    // Half-transparent white over opaque black gives grey 0.5 with alpha 1. Over an empty texel it
    // stays white with alpha 0.5, because the mix is divided by the resulting alpha; when that is
    // 0 the texel is kept as it is.
    const float outA = a + dst.a * (1 - a);
    if (outA <= 0) return texel;
    auto mix = [&](float s, float d) { return (s * a + d * dst.a * (1 - a)) / outA; };
    return Color32::From({mix(source.r, dst.r), mix(source.g, dst.g), mix(source.b, dst.b), outA});
}

}  // namespace

// Makes a manager in the active scene when none is found, so callers need not place one.
PaintManager& PaintManager::Get() {
    if (auto* manager = FindObjectOfType<PaintManager>(true)) return *manager;
    return SceneManager::GetActiveScene().CreateObject("PaintManager").AddComponent<PaintManager>();
}

void PaintManager::Log(PaintDraw draw) {
    if (drawLog_.size() >= kDrawLogLength) drawLog_.pop_front();
    drawLog_.push_back(std::move(draw));
}

// Records the pose, size and tint now, so moving the painter before Process doesn't move the
// decal. The pictures are shared, and their pixels are read at Process. A mirrored scale still
// gives a positive size: 2 times -1.5 becomes 3.
void PaintManager::QueueDecal(const DecalPainter& painter) {
    const Transform& t = painter.transform();
    const Vector3 lossy = t.lossyScale();
    const Vector3 size{std::abs(painter.scale.x * lossy.x), std::abs(painter.scale.y * lossy.y),
                       std::abs(painter.scale.z * lossy.z)};
    pending_.push_back({PaintDraw::Kind::Decal, painter.gameObject().name(), nullptr, painter.color,
                        t.position(), t.rotation(), size, painter.texture, painter.shape});
}

void PaintManager::QueueClear(Paintable& paintable, Color color) {
    Pending clear{};
    clear.kind = PaintDraw::Kind::Clear;
    clear.clearTarget = &paintable;
    clear.color = color;
    pending_.push_back(std::move(clear));
}

void PaintManager::Process() {
    // Takes the whole queue first, so a request added while painting waits for the next Process
    // and doesn't disturb this loop.
    auto paints = std::move(pending_);
    pending_.clear();
    for (const Pending& paint : paints) {
        if (paint.kind == PaintDraw::Kind::Clear) {
            Paintable* target = paint.clearTarget.get();
            if (!target) continue;
            for (PaintedTexture* texture : target->paintedTextures()) {
                texture->Fill(paint.color);
                Log({PaintDraw::Kind::Clear, "", target->gameObject().name(), texture->slot, paint.color,
                     false, false, texture->current()->width() * texture->current()->height()});
            }
            continue;
        }
        // DrawDecal divides by the size, so a flat box is dropped here.
        if (paint.size.x <= 0 || paint.size.y <= 0 || paint.size.z <= 0) continue;
        for (Paintable* target : FindObjectsOfType<Paintable>())
            if (target->activated()) DrawDecal(paint, *target);
    }
}

void PaintManager::DrawDecal(const Pending& paint, Paintable& target) {
    auto* filter = target.GetComponent<MeshFilter>();
    if (!filter || !filter->sharedMesh()) return;
    const Mesh& mesh = *filter->sharedMesh();
    const auto& vertices = mesh.vertices();
    const auto& uvs = mesh.uv();
    // Vertices and texture coordinates share their indexes, so both lists must be equally long.
    if (uvs.size() != vertices.size()) return;

    const Transform& body = target.transform();
    const Quaternion toBox = Quaternion::Inverse(paint.rotation);
    const Vector3 forward = paint.rotation * Vector3::forward();
    std::vector<Vector3> world(vertices.size()), box(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        world[i] = body.TransformPoint(vertices[i]);
        const Vector3 local = toBox * (world[i] - paint.position);
        // Dividing by the size puts the box at -0.5..0.5 on each axis, whatever its dimensions: 1
        // unit to the side in a box 4 wide is 0.25.
        box[i] = {local.x / paint.size.x, local.y / paint.size.y, local.z / paint.size.z};
    }
    const Texture2D* picture = PixelsOf(paint.texture);
    const Texture2D* mask = PixelsOf(paint.shape);

    for (PaintedTexture* texture : target.paintedTextures()) {
        if (texture->slot < 0 || texture->slot >= mesh.subMeshCount()) continue;
        Texture2D& pixels = *texture->current();
        const int w = pixels.width(), h = pixels.height();
        // Marks texels already handled for this texture. Triangles that share an edge can both
        // claim a texel there, and a decal of alpha 0.5 laid twice would reach 0.75.
        std::vector<bool> taken(static_cast<size_t>(w) * static_cast<size_t>(h), false);
        int written = 0;
        const auto& triangles = mesh.GetTriangles(texture->slot);
        for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
            const auto i0 = static_cast<size_t>(triangles[t]), i1 = static_cast<size_t>(triangles[t + 1]),
                       i2 = static_cast<size_t>(triangles[t + 2]);
            // Only surfaces that face the decal take it.
            const Vector3 normal = Vector3::Cross(world[i1] - world[i0], world[i2] - world[i0]);
            // A triangle without area has a zero normal and is dropped here too.
            if (Vector3::Dot(normal, forward) >= 0) continue;
            std::vector<Corner> polygon{{box[i0], uvs[i0]}, {box[i1], uvs[i1]}, {box[i2], uvs[i2]}};
            for (int axis = 0; axis < 3 && !polygon.empty(); ++axis)
                for (float sign : {-1.0f, 1.0f})
                    if (!polygon.empty()) polygon = ClipAgainst(polygon, axis, sign);
            if (polygon.size() < 3) continue;

            // The texels whose centres lie in the clipped part, found through the triangle's texture
            // coordinates.
            const Vector2 a{uvs[i0].x * w, uvs[i0].y * h}, b{uvs[i1].x * w, uvs[i1].y * h},
                c{uvs[i2].x * w, uvs[i2].y * h};
            // Twice the signed area in texels. Dividing by it gives weights that are positive
            // inside for either winding; a triangle with no area in the texture is skipped.
            const float area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
            if (std::abs(area) < 1e-8f) continue;
            float minU = 1e30f, maxU = -1e30f, minV = 1e30f, maxV = -1e30f;
            for (const Corner& corner : polygon) {
                minU = std::min(minU, corner.uv.x * w);
                maxU = std::max(maxU, corner.uv.x * w);
                minV = std::min(minV, corner.uv.y * h);
                maxV = std::max(maxV, corner.uv.y * h);
            }
            // Texel x has its centre at x + 0.5, hence the half. A span of 10.2 to 13.1 gives
            // columns 9 to 13, slightly too wide, and the tests below drop the extras. Limiting
            // the range to the texture means that coordinates outside 0..1 don't wrap.
            const int x0 = std::max(0, static_cast<int>(std::floor(minU - 0.5f)));
            const int x1 = std::min(w - 1, static_cast<int>(std::ceil(maxU - 0.5f)));
            const int y0 = std::max(0, static_cast<int>(std::floor(minV - 0.5f)));
            const int y1 = std::min(h - 1, static_cast<int>(std::ceil(maxV - 0.5f)));
            // A little slack keeps rounding from leaving unpainted seams between neighbouring
            // triangles.
            constexpr float kEdge = -1e-4f;
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x) {
                    const size_t index =
                        static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
                    if (taken[index]) continue;
                    const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
                    const float wb = ((px - a.x) * (c.y - a.y) - (c.x - a.x) * (py - a.y)) / area;
                    const float wc = ((b.x - a.x) * (py - a.y) - (px - a.x) * (b.y - a.y)) / area;
                    const float wa = 1 - wb - wc;
                    if (wa < kEdge || wb < kEdge || wc < kEdge) continue;
                    const Vector3 q = box[i0] * wa + box[i1] * wb + box[i2] * wc;
                    // The rectangle around the clipped part also holds texels outside it, so the
                    // box is tested again per texel.
                    if (std::abs(q.x) > 0.5f || std::abs(q.y) > 0.5f || std::abs(q.z) > 0.5f) continue;
                    const float u = q.x + 0.5f, v = q.y + 0.5f;
                    Color source = picture ? Sample(*picture, u, v) : Color::white();
                    source = {source.r * paint.color.r, source.g * paint.color.g, source.b * paint.color.b,
                              source.a * paint.color.a};
                    if (mask) source.a *= Sample(*mask, u, v).a;
                    taken[index] = true;
                    if (source.a <= 0) continue;
                    pixels.SetPixel32(x, y, Over(source, pixels.GetPixel32(x, y)));
                    ++written;
                }
        }
        pixels.Apply();
        Log({PaintDraw::Kind::Decal, paint.painter, target.gameObject().name(), texture->slot, paint.color,
             picture != nullptr, mask != nullptr, written});
    }
}

}  // namespace engine::kits
