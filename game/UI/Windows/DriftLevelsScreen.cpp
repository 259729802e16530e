/*
 * Plays the back sound and returns to the mode selection screen.
 */
#include "UI/Windows/DriftLevelsScreen.h"

#include "UI/MainMenu/MenuHelpers.h"
#include "UI/Windows/ModeSelectionScreen.h"

void DriftLevelsScreen::OnClickBackButton() {
    MenuHelpers::Play(ClipType::Back);
    ModeSelectionScreen::Instance()->Open();
}
