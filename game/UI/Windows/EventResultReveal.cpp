#include "UI/Windows/EventResultReveal.h"

#include <string>

#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

namespace EventResultReveal {

void Hide(const engine::Ref<engine::ui::CanvasGroup>& group) {
    if (!group) return;
    group->SetAlpha(0);
    group->gameObject().SetActive(false);
}

engine::tween::Tween FadeIn(engine::ui::CanvasGroup& group, float duration) {
    return engine::tween::Fade(group, 1, duration).SetEase(engine::tween::Ease::InOutQuad);
}

engine::tween::Tween MoveTo(engine::ui::CanvasGroup& group, float y, float duration,
                            engine::tween::Ease ease) {
    return engine::tween::AnchorPosY(engine::ui::RectTransform::Of(group.gameObject()), y, duration)
        .SetEase(ease);
}

float HeightOf(const engine::ui::CanvasGroup& group) {
    return engine::ui::RectTransform::Of(const_cast<engine::GameObject&>(group.gameObject()))
        .anchoredPosition()
        .y;
}

}  // namespace EventResultReveal
