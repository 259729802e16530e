/*
 * Hides the content directly, without a screen change, and sets the alpha of the CanvasGroup on
 * the content's first child to 0.
 */
#include "UI/Windows/ParkourEventCompletedScreen.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

void ParkourEventCompletedScreen::Close() {
    ShowContent(false);
    if (content && content->transform().childCount() > 0)
        if (auto* panel =
                content->transform().GetChild(0)->gameObject().GetComponent<engine::ui::CanvasGroup>())
            panel->SetAlpha(0);
}
