/*
 * Measures the world bounding box of the object's mesh once, at start; later movement is not
 * followed, and without a mesh the bounds keep their initial value.
 */
#include "Game/MiniMapSafeArea.h"

#include <algorithm>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"

void MiniMapSafeArea::Start() {
    const auto* filter = GetComponent<engine::MeshFilter>();
    if (!filter || !filter->sharedMesh()) return;
    const engine::Bounds& local = filter->sharedMesh()->bounds();
    const engine::Vector3 lo = local.min(), hi = local.max();
    // Starts inside out so that the first corner replaces both limits.
    constexpr float inf = std::numeric_limits<float>::infinity();
    engine::Vector3 min{inf, inf, inf}, max{-inf, -inf, -inf};
    for (int corner = 0; corner < 8; ++corner) {
        // Each bit picks one axis: corner 5, binary 101, takes high x, low y and high z. All eight
        // are needed because a rotated box can have its extremes at any corner.
        const engine::Vector3 p = transform().TransformPoint(
            {corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z});
        min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
    }
    bounds.center = (min + max) * 0.5f;
    bounds.size = max - min;
}
