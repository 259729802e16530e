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
    if (!enabled() || !gameObject().activeInHierarchy()) return false;
    for (const Transform* t = &transform(); t; t = t->parent())
        for (auto* c : t->gameObject().GetComponents<Canvas>())
            if (!c->enabled()) return false;
    return true;
}

bool Graphic::IsRaycastable() const {
    return raycastTarget_ && IsDrawn() && CanvasGroup::BlocksRaycasts(gameObject()) &&
           !Canvas::WorldCanvasOf(gameObject());
}

float Graphic::effectiveAlpha() const {
    return color_.a * CanvasGroup::Alpha(gameObject());
}

}  // namespace engine::ui
