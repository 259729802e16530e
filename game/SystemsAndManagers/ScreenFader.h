#pragma once
#include <functional>
#include <optional>

#include "Utilities/SingletonComponent.h"
#include "engine/ui/Image.h"

// Covers the whole screen with an image faded to opaque or back to transparent, then calls an
// action. While the cover is up or on its way it takes every touch. Fades run on real time.
class ScreenFader : public SingletonComponent<ScreenFader> {
public:
    using Action = std::function<void()>;

    // The full-screen cover; only its alpha changes.
    engine::Ref<engine::ui::Image> fadeImage;
    float defaultDuration = 0.4f;
    // The time of the current fade.
    float duration = 0.4f;

    static void FadeToBlack(Action onCompleted);
    static void FadeToTransparent(Action onCompleted);
    static void Fade(bool isToBlack, Action onCompleted);
    // A duration below 0.0001 s (or none) uses defaultDuration.
    static void Fade(std::optional<float> duration, bool isToBlack, Action onCompleted);
    void InstanceFade(std::optional<float> duration, bool isToBlack, Action onCompleted);

    void Awake() override;
};
