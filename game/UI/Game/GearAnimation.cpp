/*
 * Starts a yoyo colour tween on the button's target graphic, and does nothing when the button or
 * its graphic is missing.
 */
#include "UI/Game/GearAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"

void GearAnimation::Start() {
    auto* button = GetComponent<engine::ui::Button>();
    engine::ui::Graphic* graphic = button ? button->targetGraphic() : nullptr;
    if (!graphic) return;
    engine::tween::ColorTo(*graphic, highlightedColor, duration)
        .SetLoops(kLoops, engine::tween::LoopType::Yoyo);
}
