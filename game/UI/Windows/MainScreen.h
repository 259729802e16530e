#pragma once
#include "UI/Windows/ScreenFadeAnimation.h"

// The main menu's home screen.
class MainScreen : public ScreenFadeAnimation<MainScreen> {
public:
    // The mode choice for a player with a selected car; otherwise the "notHaveSelectedCar" notice.
    void OnClickDriveButton();
    void OnClickGarageButton();
    void OnClickSettingsButton();
    // The Ramadan popup while its event runs; otherwise only the click.
    void OnClickCarPackButton();
    // Leaves the game, without a sound.
    void OnClickExitButton();
};
