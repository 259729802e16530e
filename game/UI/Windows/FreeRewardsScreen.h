#pragma once
#include "UI/Windows/ScreenFadeAnimation.h"

// The free rewards: a rewarded video and the social links, each a FreeRewardButtonUI.
class FreeRewardsScreen : public ScreenFadeAnimation<FreeRewardsScreen> {
public:
    void OnClickBackButton() override;
};
