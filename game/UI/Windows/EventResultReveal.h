#pragma once
// The reveal of an event's result screen: rows fading in at their raised height and moving back into
// place, and counting texts that type their final text with random digits in the places not yet
// revealed. Every step is placed on one sequence at the time the screen's table gives it.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace EventResultReveal {

// A tween that types the text over the duration: revealed characters from the left, a random
// digit in place of every digit not yet revealed (other characters show as they are).
engine::tween::Tween CountingText(engine::ui::Text& text, std::string finalText, float duration,
                                  engine::tween::Ease ease);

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
