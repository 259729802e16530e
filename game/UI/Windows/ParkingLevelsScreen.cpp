/*
 * Centres the map on its item when shown, resets its scroll position only once the closing
 * animation is over, and goes back to mode selection.
 */
#include "UI/Windows/ParkingLevelsScreen.h"

#include "UI/MainMenu/MenuHelpers.h"
#include "UI/Windows/ModeSelectionScreen.h"

void ParkingLevelsScreen::OnShow(const WindowData&) {
    if (mapEnsureVisible) mapEnsureVisible->CenterOnItem();
}

void ParkingLevelsScreen::OnClosedAfterAnimation() {
    if (mapEnsureVisible) mapEnsureVisible->ResetScrollRect();
}

void ParkingLevelsScreen::OnClickBackButton() {
    MenuHelpers::Play(ClipType::Back);
    ModeSelectionScreen::Instance()->Open();
}
