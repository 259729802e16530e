/*
 * Starts an endless yoyo fade on its object's image; with the default duration each way takes 3
 * seconds, so a full pulse takes 6.
 */
#include "UI/MainMenu/FadeAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

void FadeAnimation::Start() {
    auto* image = GetComponent<engine::ui::Image>();
    if (!image) return;
    pulse_ = engine::tween::Fade(*image, endValue, animDuration)
                 .SetEase(animEase)
                 .SetLoops(-1, engine::tween::LoopType::Yoyo);
}
