#pragma once
#include "UI/Windows/ScreenFadeAnimation.h"

// The main menu's home screen.
class MainScreen : public ScreenFadeAnimation<MainScreen> {
public:
    // The forward click, then the settings screen.
    void OnClickSettingsButton();
};
