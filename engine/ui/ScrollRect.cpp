/*
 * Turns a normalized position into a shift of the content's anchored position. A new position is
 * clamped and stored, the content is moved, and only then do the listeners hear of it; a player's
 * drag takes the same path once the view is reachable.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void ScrollRect::Awake() {
    RectTransform::Of(gameObject());
}

void ScrollRect::SetNormalizedPosition(Vector2 value) {
    Vector2 c{Mathf::Clamp01(value.x), Mathf::Clamp01(value.y)};
    if (c == position_) return;
    position_ = c;
    LayoutContent();
    onValueChanged.Invoke(c);
}

void ScrollRect::LayoutContent() {
    RectTransform* area = content.get();
    if (!area) return;
    const Rect view = RectTransform::Of(gameObject()).rect();
    const Rect inner = area->rect();
    Vector2 moved = area->anchoredPosition();
    // With a view 100 wide and content 300 wide, both at x 0, position 0.5 shifts by 0 - 200 * 0.5
    // - 0 = -100. Subtracting inner.x makes a repeated call add nothing.
    if (horizontal_ && inner.width > view.width)
        moved.x += view.x - (inner.width - view.width) * position_.x - inner.x;
    if (vertical_ && inner.height > view.height)
        moved.y += view.y - (inner.height - view.height) * position_.y - inner.y;
    area->SetAnchoredPosition(moved);
}

bool ScrollRect::ScrollTo(Vector2 value) {
    if (!isActiveAndEnabled() || !GraphicRaycaster::Reaches(*this)) return false;
    SetNormalizedPosition({horizontal_ ? value.x : position_.x, vertical_ ? value.y : position_.y});
    return true;
}

}  // namespace engine::ui
