/*
 * Scales the content while the view's pivot point stays over the same spot of it. Jumps, pinches
 * and animation steps all end in Apply, which alone writes the zoom. Update moves in a straight
 * line between two ends fixed when ZoomTo was called.
 */
#include "engine/kits/SimpleZoom.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine::kits {

float SimpleZoom::Clamp(float value) const {
    // NaN or infinity falls back to the present zoom, so it cannot reach the content's scale.
    if (!std::isfinite(value)) return zoom_;
    return std::clamp(value, minZoom_, maxZoom_);
}

void SimpleZoom::SetMinZoom(float value) {
    if (!std::isfinite(value)) return;
    minZoom_ = value;
    // With bounds 1 and 4, a minimum of 6 lifts the maximum to 6; std::clamp needs them in order.
    maxZoom_ = std::max(maxZoom_, value);
}

void SimpleZoom::SetMaxZoom(float value) {
    if (!std::isfinite(value)) return;
    maxZoom_ = value;
    minZoom_ = std::min(minZoom_, value);
}

void SimpleZoom::SetCurrentZoom(float value) {
    animating_ = false;
    Apply(Clamp(value));
}

void SimpleZoom::ZoomTo(float value, float duration) {
    const float target = Clamp(value);
    if (duration <= 0) {
        SetCurrentZoom(target);
        return;
    }
    from_ = zoom_;
    to_ = target;
    elapsed_ = 0;
    duration_ = duration;
    animating_ = true;
}

bool SimpleZoom::Pinch(float factor) {
    // Written as a negation so that a NaN factor is refused too.
    if (!useTouchInput || !isActiveAndEnabled() || !(factor > 0)) return false;
    SetCurrentZoom(zoom_ * factor);
    return true;
}

void SimpleZoom::Update() {
    if (!animating_) return;
    elapsed_ += Time::unscaledDeltaTime();
    const float share = std::min(1.0f, elapsed_ / duration_);
    Apply(from_ + (to_ - from_) * share);
    if (share >= 1) animating_ = false;
}

void SimpleZoom::Apply(float zoom) {
    const float before = zoom_;
    zoom_ = zoom;
    if (!content) return;
    // Keep the view's pivot point over the same point of the content: the content's anchored
    // position grows with the zoom as seen from that point.
    auto* view = gameObject().GetComponent<ui::RectTransform>();
    if (view && before > 0) {
        const ui::Rect area = view->rect();
        const Vector2 anchor = content->anchorMin();
        const Vector2 reference{area.width * anchor.x, area.height * anchor.y};
        const Vector2 still{area.width * zoomPivot.x - reference.x, area.height * zoomPivot.y - reference.y};
        const Vector2 offset = content->anchoredPosition();
        // With a view 200 wide, anchor 0.5 and pivot 0.75, still is 150 - 100 = 50. Going from
        // zoom 1 to 2 at offset 10 gives 50 - 40 * 2 = -30.
        content->SetAnchoredPosition(still - (still - offset) * (zoom / before));
    }
    content->transform().SetLocalScale({zoom, zoom, 1});
}

}  // namespace engine::kits
