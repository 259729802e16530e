#pragma once
#include "UI/Windows/ScreenFadeAnimation.h"

// The drift level list as a screen.
class DriftLevelsScreen : public ScreenFadeAnimation<DriftLevelsScreen> {
public:
    void OnClickBackButton() override;
};
