#pragma once
#include <optional>
#include <string>
#include <vector>

#include "SystemsAndManagers/PromoRewardBehaviour.h"
#include "UI/Windows/PopupBase.h"
#include "WebServer/PromoReward.h"

// Shows what a promotion grants as tiles and grants it when the player claims it; claiming is the
// only way out.
class PromoRewardedPopup : public PopupBase<PromoRewardedPopup> {
public:
    // Authored: the tile placed (hidden) in the popup, and the object template further tiles are
    // made from, under the placed tile's parent.
    engine::Ref<PromoRewardBehaviour> instantiateablePromoRewardBehaviour;
    std::string promoRewardTileTemplate;

    // The tiles of the reward shown.
    std::vector<engine::Ref<PromoRewardBehaviour>> instantiatedPromoRewardBehaviours;
    // The reward shown; none once claimed.
    std::optional<PromoReward> curReward;

    // Open data: the PromoReward first. A tile for Money and one for Gold when not 0, and one for
    // each car the catalogue knows.
    void OnShow(const WindowData& data) override;
    // Adds or takes Money and Gold by their sign, unlocks the cars the catalogue knows and closes.
    void OnClickClaimButton();
    // The reward is left only by claiming it.
    void OnClickBackButton() override {}

private:
    PromoRewardBehaviour* MakeTile();
};
