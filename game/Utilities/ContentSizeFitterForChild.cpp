/*
 * Grows or shrinks a rectangle to its child's size plus twice the margin, and moves the child in
 * by the horizontal margin.
 */
#include "Utilities/ContentSizeFitterForChild.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace {
bool Differs(float a, float b) {
    // Compares squares to avoid taking a root or a sign; the limit is a difference of about
    // 0.00001.
    return (a - b) * (a - b) >= 1e-10f;
}
// Sets the rectangle's width or height (through its size delta) when it differs.
void SetSize(engine::ui::RectTransform& rect, bool horizontal, float size) {
    const engine::ui::Rect now = rect.rect();
    const float current = horizontal ? now.width : now.height;
    if (!Differs(current, size)) return;
    // A size delta is relative to the anchors, so the change is added to it: a rectangle 100 wide
    // with delta -20 that should be 120 gets delta 0.
    engine::Vector2 delta = rect.sizeDelta();
    (horizontal ? delta.x : delta.y) += size - current;
    rect.SetSizeDelta(delta);
}
}  // namespace

void ContentSizeFitterForChild::OnEnable() {
    Proccess();
}

void ContentSizeFitterForChild::Update() {
    if (engine::Time::frameCount() % 60 == 0) Proccess();
}

void ContentSizeFitterForChild::Proccess() {
    if (!child || !enabled()) return;
    if (!rectTransform) rectTransform = &engine::ui::RectTransform::Of(gameObject());
    const engine::ui::Rect inner = child->rect();
    // The starting value of -1 matches no real width, so the first fit goes through.
    if (inner.width == lastSettedWidth) return;
    if (width) {
        SetSize(*rectTransform, true, inner.width + 2 * spacingForWidth);
        engine::Vector2 position = child->anchoredPosition();
        if (Differs(position.x, spacingForWidth)) {
            position.x = spacingForWidth;
            child->SetAnchoredPosition(position);
        }
        lastSettedWidth = inner.width;
    }
    if (height) SetSize(*rectTransform, false, inner.height + 2 * spacingForHeight);
}
