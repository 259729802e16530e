#pragma once
// The rows of an event's result screen: hidden, fading in and moving back into place.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace EventResultReveal {

// Hides a row or the buttons: alpha 0 and object hidden.
void Hide(const engine::Ref<engine::ui::CanvasGroup>& group);

// A row's fade to alpha 1 over the duration (in-out quadratic); the caller shows the row first.
engine::tween::Tween FadeIn(engine::ui::CanvasGroup& group, float duration);

// The row's rectangle moved to a height (local y) over the duration.
engine::tween::Tween MoveTo(engine::ui::CanvasGroup& group, float y, float duration,
                            engine::tween::Ease ease);

// The row's current local height.
float HeightOf(const engine::ui::CanvasGroup& group);

}  // namespace EventResultReveal
