#pragma once
#include "UI/MainMenu/MapEnsureVisible.h"
#include "UI/Windows/ScreenFadeAnimation.h"

// The parking level map as a screen: scrolled to the level to play when shown, back to its left
// end once closed.
class ParkingLevelsScreen : public ScreenFadeAnimation<ParkingLevelsScreen> {
public:
    engine::Ref<MapEnsureVisible> mapEnsureVisible;

    void OnShow(const WindowData& data) override;
    void OnClosedAfterAnimation() override;
    void OnClickBackButton() override;
};
