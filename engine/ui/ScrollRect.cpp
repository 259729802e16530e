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
    onValueChanged.Invoke(c);
}

bool ScrollRect::ScrollTo(Vector2 value) {
    if (!isActiveAndEnabled() || !GraphicRaycaster::Reaches(*this)) return false;
    SetNormalizedPosition({horizontal_ ? value.x : position_.x, vertical_ ? value.y : position_.y});
    return true;
}

}  // namespace engine::ui
