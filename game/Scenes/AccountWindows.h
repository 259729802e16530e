#pragma once
#include "engine/core/GameObject.h"

class CloudSyncPopup;
class EnterPromotionCodePopup;
class MainMenuTopPanel;
class PromoRewardedPopup;

// What an editor would have authored for the player's account in the main menu: the cloud-sync
// popup, the promotion-code popup, the promotion reward popup with its tile, and the top bar's
// promotion-code button. Popups are made under `parent` (a canvas) and still have to be listed in
// the scene's PopupManager.
namespace AccountWindows {
constexpr const char* kPromoRewardTileTemplate = "PromoRewardedPopup/RewardTile";

// Registers the object templates: the reward popup's tile.
void RegisterTemplates();

CloudSyncPopup& BuildCloudSyncPopup(engine::GameObject& parent);
EnterPromotionCodePopup& BuildEnterPromotionCodePopup(engine::GameObject& parent);
PromoRewardedPopup& BuildPromoRewardedPopup(engine::GameObject& parent);
// The button on the bar that opens the promotion-code popup.
void AddPromoCodeButton(MainMenuTopPanel& topPanel);
}  // namespace AccountWindows
