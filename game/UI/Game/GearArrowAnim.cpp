/*
 * Starts the yoyo move on the first enable that finds a finish point; animStarted keeps later
 * enables from stacking another.
 */
#include "UI/Game/GearArrowAnim.h"

#include "engine/tween/Tweens.h"

void GearArrowAnim::AnimateArrow() {
    if (!finishPoint) return;
    engine::tween::Move(transform(), finishPoint->position(), time)
        .SetEase(ease)
        .SetLoops(-1, engine::tween::LoopType::Yoyo);
    animStarted = true;
}

void GearArrowAnim::OnEnable() {
    if (!animStarted) AnimateArrow();
}
