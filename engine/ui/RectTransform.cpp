/*
 * Computes an element's rectangle on demand, recursing through the ancestors that take part in the
 * layout. No result is stored, so a changed anchor, size or parent shows at the next rect() call,
 * at the cost of walking the chain each time.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

RectTransform& RectTransform::Of(GameObject& object) {
    if (auto* r = object.GetComponent<RectTransform>()) return *r;
    return object.AddComponent<RectTransform>();
}

void RectTransform::StretchToParent() {
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    sizeDelta_ = {0, 0};
    anchoredPosition_ = {0, 0};
}

RectTransform* RectTransform::parentRect() const {
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (auto* r = t->gameObject().GetComponent<RectTransform>()) return r;
    return nullptr;
}

Rect RectTransform::rect() const {
    const Rect screen{0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    RectTransform* parent = parentRect();
    // A Canvas below another element skips this branch and is laid out by its anchors.
    if (!parent)
        if (const auto* canvas = gameObject().GetComponent<Canvas>()) {
            if (canvas->renderMode() == Canvas::RenderMode::ScreenSpaceOverlay) return screen;
            // A canvas in the world: its own rectangle round its pivot.
            return {-sizeDelta_.x * pivot_.x, -sizeDelta_.y * pivot_.y, sizeDelta_.x, sizeDelta_.y};
        }
    const Rect p = parent ? parent->rect() : screen;
    const Vector2 areaMin{p.x + p.width * anchorMin_.x, p.y + p.height * anchorMin_.y};
    const Vector2 areaMax{p.x + p.width * anchorMax_.x, p.y + p.height * anchorMax_.y};
    const Vector2 size{areaMax.x - areaMin.x + sizeDelta_.x, areaMax.y - areaMin.y + sizeDelta_.y};
    // In a parent spanning 0..200 with anchors 0 and 1, sizeDelta -20, pivot 0.5 and no offset,
    // the width is 180, the pivot lies at 100 and the left edge at 100 - 90 = 10.
    const Vector2 reference{areaMin.x + (areaMax.x - areaMin.x) * pivot_.x,
                            areaMin.y + (areaMax.y - areaMin.y) * pivot_.y};
    const Vector2 pivotAt = reference + anchoredPosition_;
    return {pivotAt.x - size.x * pivot_.x, pivotAt.y - size.y * pivot_.y, size.x, size.y};
}

}  // namespace engine::ui
