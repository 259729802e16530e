#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::ui {

void ContentSizeFitter::SetLayout() {
    auto* text = GetComponent<Text>();
    if (!text) return;
    auto& rect = RectTransform::Of(gameObject());
    Vector2 size = rect.sizeDelta();
    // The anchor area's extent is taken off so that the rectangle itself gets the preferred size.
    const Rect parent = rect.parentRect() ? rect.parentRect()->rect() : Rect{};
    const float areaWidth = parent.width * (rect.anchorMax().x - rect.anchorMin().x);
    const float areaHeight = parent.height * (rect.anchorMax().y - rect.anchorMin().y);
    if (horizontalFit_ == FitMode::PreferredSize) size.x = text->preferredWidth() - areaWidth;
    if (verticalFit_ == FitMode::PreferredSize) size.y = text->preferredHeight() - areaHeight;
    rect.SetSizeDelta(size);
}

}  // namespace engine::ui
