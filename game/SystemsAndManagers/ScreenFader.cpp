/*
 * Fades one full-screen image by tweening its alpha and switches its touch blocking along with it.
 * The static methods all reach the single instance through Fader and end in InstanceFade, which
 * stops the running fade and starts from whatever alpha the image has. The action may run inside
 * the call itself when the image is already at the wanted end.
 */
#include "SystemsAndManagers/ScreenFader.h"

#include "engine/tween/Tweens.h"

namespace {
ScreenFader& Fader() {
    return engine::Ref<ScreenFader>(ScreenFader::Instance()).deref();
}
}  // namespace

// The screen starts clear and lets touches through. Without an image only the duration is set.
void ScreenFader::Awake() {
    SingletonComponent::Awake();
    duration = defaultDuration;
    if (!fadeImage) return;
    engine::Color c = fadeImage->color();
    c.a = 0;
    fadeImage->SetColor(c);
    fadeImage->SetRaycastTarget(false);
}

void ScreenFader::FadeToBlack(Action onCompleted) {
    Fader().InstanceFade(std::nullopt, true, std::move(onCompleted));
}

void ScreenFader::FadeToTransparent(Action onCompleted) {
    Fader().InstanceFade(std::nullopt, false, std::move(onCompleted));
}

void ScreenFader::Fade(bool isToBlack, Action onCompleted) {
    Fader().InstanceFade(std::nullopt, isToBlack, std::move(onCompleted));
}

void ScreenFader::Fade(std::optional<float> duration, bool isToBlack, Action onCompleted) {
    Fader().InstanceFade(duration, isToBlack, std::move(onCompleted));
}

void ScreenFader::InstanceFade(std::optional<float> givenDuration, bool isToBlack, Action onCompleted) {
    namespace tw = engine::tween;
    // Each call sets the duration afresh, so a custom time does not carry over: after a 2 s fade,
    // a call without a time uses defaultDuration again.
    duration = givenDuration && *givenDuration >= 0.0001f ? *givenDuration : defaultDuration;
    engine::ui::Image& cover = fadeImage.deref();
    // Two tweens on the same alpha would pull against each other, so the old one is stopped before
    // the current alpha is read.
    tw::Kill(cover);
    const float alpha = cover.color().a;
    // The tween's callback can outlive this call, so it keeps a Ref and tests it before touching
    // the image; the action runs either way.
    engine::Ref<engine::ui::Image> coverRef(&cover);
    if (isToBlack) {
        cover.SetRaycastTarget(true);
        if (alpha >= 0.99f) {
            if (onCompleted) onCompleted();
            return;
        }
        // The full duration is used however far the alpha has to go: from 0.5 to 1 in 0.4 s
        // changes it by 1.25 per second, half the speed of a fade from 0.
        tw::Fade(cover, 1, duration)
            .SetEase(tw::Ease::Linear)
            .SetUpdate(tw::UpdateType::Unscaled)
            .OnComplete([coverRef, onCompleted] {
                if (coverRef) coverRef->SetRaycastTarget(true);
                if (onCompleted) onCompleted();
            });
        return;
    }
    if (alpha <= 0.01f) {
        cover.SetRaycastTarget(false);
        if (onCompleted) onCompleted();
        return;
    }
    // Touches stay blocked until the image is fully clear; the completion callback releases them
    // before it runs the action.
    cover.SetRaycastTarget(true);
    tw::Fade(cover, 0, duration)
        .SetEase(tw::Ease::Linear)
        .SetUpdate(tw::UpdateType::Unscaled)
        .OnComplete([coverRef, onCompleted] {
            if (coverRef) coverRef->SetRaycastTarget(false);
            if (onCompleted) onCompleted();
        });
}
