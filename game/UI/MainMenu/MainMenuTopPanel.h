#pragma once
#include "Utilities/SingletonComponent.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// The main menu's top bar: the daily-missions and daily-rewards buttons with the missions badge and
// the reward day count, the promotion-code button, and the image that blocks the bar's input while
// other parts take over.
class MainMenuTopPanel : public SingletonComponent<MainMenuTopPanel> {
public:
    // Authored.
    engine::Ref<engine::ui::Image> blockPanelImage;
    engine::Ref<engine::GameObject> dailyMissionsNotifyObject;
    engine::Ref<engine::ui::Button> dailyMissionsButton;
    // Driven by the daily rewards screen.
    engine::Ref<engine::ui::Button> dailyRewardsButton;
    engine::Ref<engine::ui::Text> dailyRewardsDayCountText;
    // Opens the promotion-code popup.
    engine::Ref<engine::ui::Button> promoCodeButton;
    // The player's level, its progress ("%" and a bar filled by the share) and the rank title.
    engine::Ref<engine::ui::Text> levelText;
    engine::Ref<engine::ui::Image> levelProgressBar;
    engine::Ref<engine::ui::Text> levelProgressText;
    engine::Ref<engine::ui::Text> rankText;

    // True while the blocking image is off, so the bar takes input.
    bool Interactable() const;
    void SetInteractable(bool value);
    void ShowOrHideDailyMissionsNotifyObject(bool show);
    // Shows the saved level, its progress and its rank; level 1 before a login.
    void UpdateLevelUI();

    // Open their screen while its server date is known; otherwise the connection dialog.
    void OnClickDailyMissionsButton();
    void OnClickDailyRewardsButton();
    // The forward sound and the promotion-code popup.
    void OnClickPromoCodeButton();

    void Awake() override;
};
