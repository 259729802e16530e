#pragma once
#include <functional>

#include "UI/Windows/ScreenBase.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"

// A screen that fades its content in and out (0.4 s, in-out sine, on real time so that it also
// runs while the game is paused). During a fade the content keeps the interactivity it had; only
// the end of the fade changes it.
template <typename T>
class ScreenFadeAnimation : public ScreenBase<T> {
public:
    static constexpr float kFadeSeconds = 0.4f;

    engine::Ref<engine::ui::CanvasGroup> contentCanvasGroup;
    engine::tween::Tween contentCanvasGroupTween;

    void OnAnimation(bool menuOpening, bool force, std::function<void()> onAnimationFinished) override {
        contentCanvasGroupTween.Kill();
        contentCanvasGroupTween.Reset();
        engine::ui::CanvasGroup& group = contentCanvasGroup.deref();
        if (force) {
            SetEndState(group, menuOpening);
            if (onAnimationFinished) onAnimationFinished();
            return;
        }
        group.SetAlpha(menuOpening ? 0.0f : 1.0f);
        engine::Ref<ScreenFadeAnimation> self(this);
        engine::Ref<engine::ui::CanvasGroup> groupRef(&group);
        contentCanvasGroupTween = engine::tween::Fade(group, menuOpening ? 1.0f : 0.0f, kFadeSeconds)
                                      .SetEase(engine::tween::Ease::InOutSine)
                                      .SetUpdate(engine::tween::UpdateType::Unscaled)
                                      .OnComplete([self, groupRef, menuOpening, onAnimationFinished] {
                                          if (groupRef) SetEndState(*groupRef, menuOpening);
                                          if (self) self->contentCanvasGroupTween.Reset();
                                          if (onAnimationFinished) onAnimationFinished();
                                      });
    }

private:
    static void SetEndState(engine::ui::CanvasGroup& group, bool opened) {
        group.SetAlpha(opened ? 1.0f : 0.0f);
        group.SetInteractable(opened);
        group.SetBlocksRaycasts(opened);
    }
};
