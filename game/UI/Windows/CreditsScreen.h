#pragma once
#include "UI/Windows/ScreenFadeAnimation.h"

// The main menu's credits, opened from the settings screen.
class CreditsScreen : public ScreenFadeAnimation<CreditsScreen> {
public:
    // Back to the settings screen.
    void OnClickBackButton() override;
};
