/*
 * Builds the account windows from code: objects are created and placed, components added, child
 * widgets stored in the owning component's fields and clicks bound to its methods. The popup
 * builders get a panel back from Popup, hang their widgets on it and return the component to the
 * caller. RegisterTemplates has to run before BuildPromoRewardedPopup, which instantiates the
 * reward tile by the same key. AddPromoCodeButton extends an existing top bar, so it comes after
 * the code that creates the bar and its blocking image.
 */
#include "Scenes/AccountWindows.h"

#include <exception>
#include <string>

#include "Scenes/SceneWidgets.h"
#include "SystemsAndManagers/PromoRewardBehaviour.h"
#include "UI/MainMenu/MainMenuTopPanel.h"
#include "UI/Windows/CloudSyncPopup.h"
#include "UI/Windows/EnterPromotionCodePopup.h"
#include "UI/Windows/PromoRewardedPopup.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace AccountWindows {
namespace {
using engine::GameObject;
using engine::Vector2;
namespace ui = engine::ui;
using namespace SceneWidgets;

// Makes one reward tile with its picture and amount still unset. Both currency sprites are handed
// over because the kind of reward isn't known here. In the 220-high tile the picture spans y -40
// to 80 and the amount -105 to -55, so they don't overlap.
GameObject& BuildRewardTile(engine::Scene& scene) {
    GameObject& root = scene.CreateObject("RewardTile");
    Place(root, {0, 0}, {180, 220});
    root.AddComponent<ui::Image>().SetColor({0.2f, 0.2f, 0.24f, 1});
    auto& tile = root.AddComponent<PromoRewardBehaviour>();
    tile.moneySprite = MoneyIcon();
    tile.goldSprite = GoldIcon();
    GameObject& image = root.CreateChild("RewardImage");
    Place(image, {0, 20}, {120, 120});
    tile.rewardImage = &image.AddComponent<ui::Image>();
    tile.rewardImage->SetRaycastTarget(false);
    tile.rewardValueText = &Label(root, "RewardValueText", {0, -80}, {170, 50}, 34);
    return root;
}
}  // namespace

void RegisterTemplates() {
    engine::Templates::Register(kPromoRewardTileTemplate, BuildRewardTile);
}

CloudSyncPopup& BuildCloudSyncPopup(GameObject& parent) {
    // Popup fills this pointer, so the panel can be dereferenced only after that call.
    GameObject* panel = nullptr;
    auto& popup = Popup<CloudSyncPopup>(parent, "CloudSyncPopup", {1000, 640}, panel);
    // The player must choose; the back button never reaches this popup.
    popup.backButtonEnabled = false;
    LocalizedLabel(*panel, "Title", "cloudSync", {0, 250}, {900, 80}, 48);
    LocalizedLabel(*panel, "Description", "cloudSyncDescription", {0, 140}, {900, 120}, 32);
    // This button and the Game Center one below take the same rectangle, centred at {0, -10}. The
    // popup keeps a pointer to each button's object, so either can be shown or hidden as a whole,
    // label included.
    ui::Button& playGames = MakeButton(*panel, "PlayGamesLoginButton", {0, -10}, {620, 110});
    LocalizedLabel(playGames.gameObject(), "Text", "signInWithPlayGames", {0, 0}, {600, 90}, 36);
    BindClick(playGames, "CloudSyncPopup.OnClickPlayGamesLoginButton", popup,
              &CloudSyncPopup::OnClickPlayGamesLoginButton);
    popup.playGamesLoginButton = &playGames.gameObject();
    ui::Button& gameCenter = MakeButton(*panel, "GameCenterLoginButton", {0, -10}, {620, 110});
    LocalizedLabel(gameCenter.gameObject(), "Text", "signInWithGameCenter", {0, 0}, {600, 90}, 36);
    BindClick(gameCenter, "CloudSyncPopup.OnClickGameCenterLoginButton", popup,
              &CloudSyncPopup::OnClickGameCenterLoginButton);
    popup.gameCenterLoginButton = &gameCenter.gameObject();
    ui::Button& guest = MakeButton(*panel, "GuestLoginButton", {0, -160}, {620, 110});
    LocalizedLabel(guest.gameObject(), "Text", "playAsGuest", {0, 0}, {600, 90}, 36);
    BindClick(guest, "CloudSyncPopup.OnClickGuestLoginButton", popup,
              &CloudSyncPopup::OnClickGuestLoginButton);
    return popup;
}

EnterPromotionCodePopup& BuildEnterPromotionCodePopup(GameObject& parent) {
    GameObject* panel = nullptr;
    auto& popup = Popup<EnterPromotionCodePopup>(parent, "EnterPromotionCodePopup", {900, 520}, panel);
    LocalizedLabel(*panel, "Title", "enterPromotionCode", {0, 180}, {800, 80}, 44);
    GameObject& field = panel->CreateChild("CodeInputField");
    Place(field, {0, 30}, {700, 110});
    auto& fieldImage = field.AddComponent<ui::Image>();
    popup.inputField = &field.AddComponent<ui::InputField>();
    popup.inputField->SetTargetGraphic(&fieldImage);
    // Input stops at 64 characters. The text label is 680 wide in a 700-wide field, which leaves a
    // margin of 10 on each side.
    popup.inputField->SetCharacterLimit(64);
    popup.inputField->textComponent = &Label(field, "Text", {0, 0}, {680, 90}, 40);
    ui::Button& apply = MakeButton(*panel, "ApplyButton", {0, -150}, {400, 110});
    LocalizedLabel(apply.gameObject(), "Text", "apply", {0, 0}, {380, 90}, 38);
    BindClick(apply, "EnterPromotionCodePopup.OnClickApplyPromoCode", popup,
              &EnterPromotionCodePopup::OnClickApplyPromoCode);
    BindClick(MakeButton(*panel, "BackButton", {400, 210}, {80, 80}),
              "EnterPromotionCodePopup.OnClickBackButton", popup,
              &EnterPromotionCodePopup::OnClickBackButton);
    return popup;
}

PromoRewardedPopup& BuildPromoRewardedPopup(GameObject& parent) {
    GameObject* panel = nullptr;
    auto& popup = Popup<PromoRewardedPopup>(parent, "PromoRewardedPopup", {1200, 620}, panel);
    LocalizedLabel(*panel, "Title", "rewards", {0, 230}, {1000, 80}, 48);
    GameObject& tiles = panel->CreateChild("Rewards");
    Place(tiles, {0, 20}, {1100, 260});
    popup.promoRewardTileTemplate = kPromoRewardTileTemplate;
    // The popup receives both the template key and one tile already placed under the container. If
    // instantiation yields null, the tile field stays null and the popup is still built.
    GameObject* placed = engine::Instantiate(kPromoRewardTileTemplate, &tiles.transform());
    popup.instantiateablePromoRewardBehaviour =
        placed ? placed->GetComponent<PromoRewardBehaviour>() : nullptr;
    // The placed tile carries no reward yet, so it starts hidden rather than showing an empty box.
    if (placed) placed->SetActive(false);
    ui::Button& claim = MakeButton(*panel, "ClaimButton", {0, -220}, {400, 110});
    LocalizedLabel(claim.gameObject(), "Text", "claim", {0, 0}, {380, 90}, 38);
    BindClick(claim, "PromoRewardedPopup.OnClickClaimButton", popup, &PromoRewardedPopup::OnClickClaimButton);
    return popup;
}

// Adds the button to a bar that is already built. Its x of 540 continues the bar's row of 300 and
// 420: a step of 120 with 90-wide buttons leaves gaps of 30. As a new child it lands after the
// blocking image, which is why that image is moved to the end again; a bar without one is
// accepted.
void AddPromoCodeButton(MainMenuTopPanel& topPanel) {
    GameObject& bar = topPanel.gameObject();
    topPanel.promoCodeButton = &MakeButton(bar, "PromoCodeButton", {540, 0}, {90, 90});
    BindClick(*topPanel.promoCodeButton, "MainMenuTopPanel.OnClickPromoCodeButton", topPanel,
              &MainMenuTopPanel::OnClickPromoCodeButton);
    // The bar's blocking image stays over every button.
    if (topPanel.blockPanelImage) topPanel.blockPanelImage->transform().SetAsLastSibling();
}

}  // namespace AccountWindows
