#include "UI/Windows/EventResultReveal.h"

#include <cctype>
#include <memory>
#include <random>
#include <string>

#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

namespace EventResultReveal {

engine::tween::Tween CountingText(engine::ui::Text& text, std::string finalText, float duration,
                                  engine::tween::Ease ease) {
    engine::Ref<engine::ui::Text> target(&text);
    auto random = std::make_shared<std::minstd_rand>(std::random_device{}());
    auto shown = std::make_shared<float>(0.0f);
    return engine::tween::To([shown] { return *shown; },
                             [target, finalText, random, shown](float share) {
                                 *shown = share;
                                 if (!target) return;
                                 const size_t revealed =
                                     static_cast<size_t>(share * static_cast<float>(finalText.size()) + 0.5f);
                                 std::string out = finalText;
                                 for (size_t i = revealed; i < out.size(); ++i)
                                     if (std::isdigit(static_cast<unsigned char>(out[i])))
                                         out[i] = static_cast<char>('0' + (*random)() % 10);
                                 target->SetText(out);
                             },
                             1.0f, duration)
        .SetEase(ease)
        .SetTarget(text);
}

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
