/*
 * Hides the result screen's content by passing false to ShowContent.
 */
#include "UI/Windows/CheckpointEventCompletedScreen.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

void CheckpointEventCompletedScreen::Close() {
    ShowContent(false);
}
