/*
 * Decides whether a graphic is drawn, whether it catches touches and how opaque it is, by
 * combining its own state with the canvases and canvas groups above it, looked up when asked.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void Graphic::Awake() {
    RectTransform::Of(gameObject());
}

RectTransform& Graphic::rectTransform() const {
    return RectTransform::Of(gameObject());
}

Canvas* Graphic::canvas() const {
    return gameObject().GetComponentInParent<Canvas>();
}

bool Graphic::IsDrawn() const {
    return enabled() && gameObject().activeInHierarchy() && Canvas::Above(gameObject()).enabled;
}

bool Graphic::IsDrawn(const Canvas::Chain& canvases) const {
    return enabled() && gameObject().activeInHierarchy() && canvases.enabled;
}

bool Graphic::IsRaycastable() const {
    // The graphic's own flags come first, sparing both walks up the hierarchy.
    if (!raycastTarget_ || !enabled() || !gameObject().activeInHierarchy()) return false;
    const Canvas::Chain canvases = Canvas::Above(gameObject());
    // Alpha plays no part: a fully transparent graphic can still catch touches.
    return canvases.enabled && !canvases.world() && CanvasGroup::BlocksRaycasts(gameObject());
}

float Graphic::effectiveAlpha() const {
    return color_.a * CanvasGroup::Alpha(gameObject());
}

}  // namespace engine::ui
