/*
 * Walks from an object up through its ancestors and intersects the rectangles of the enabled masks
 * it meets. Each rectangle is worked out from the layout at the moment of the call, so nothing
 * here needs refreshing.
 */
#include "engine/ui/RectMask2D.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

std::optional<Rect> RectMask2D::ClipOf(const GameObject& object) {
    std::optional<Rect> clip;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        // Asked for every drawn graphic each frame: one mask per element, found without a list.
        const GameObject& holder = t->gameObject();
        const auto* mask = holder.GetComponent<RectMask2D>();
        const auto* area = mask && mask->enabled() ? holder.GetComponent<RectTransform>() : nullptr;
        if (!area) continue;
        const Rect r = area->rect();
        if (!clip) {
            clip = r;
            continue;
        }
        const float x0 = std::max(clip->xMin(), r.xMin()), y0 = std::max(clip->yMin(), r.yMin());
        const float x1 = std::min(clip->xMax(), r.xMax()), y1 = std::min(clip->yMax(), r.yMax());
        // Masks spanning 0..100 and 150..200 give x0 = 150 and x1 = 100; the width is held at 0
        // instead of -50.
        clip = Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    return clip;
}

}  // namespace engine::ui
