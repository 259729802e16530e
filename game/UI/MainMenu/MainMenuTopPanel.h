#pragma once
#include "Core/Currency.h"
#include "Utilities/SingletonComponent.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// The main menu's top bar: the player's name, level, progress, rank, Money and Gold (counting up or
// down with every change), the daily-missions and daily-rewards buttons with the missions badge and
// the reward day count, the free-rewards, name-change and promotion-code buttons, and the image that
// blocks the bar's input while other parts take over.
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
    engine::Ref<engine::ui::Text> usernameText;
    engine::Ref<engine::ui::Text> cashText;
    engine::Ref<engine::ui::Text> goldText;
    // True while subscribed to the name and currency events (exactly while enabled).
    bool subscribed = false;

    // Seconds a counter takes to count to a new amount.
    static constexpr float CurrencyAnimationSeconds = 0.4f;

    // True while the blocking image is off, so the bar takes input.
    bool Interactable() const;
    void SetInteractable(bool value);
    void ShowOrHideDailyMissionsNotifyObject(bool show);
    // Shows the saved level, its progress and its rank; level 1 before a login.
    void UpdateLevelUI();
    // Shows the saved name, cleaned of the characters names may not hold (and then saved so), or a
    // generated "Player" name when it is not 4 to 16 characters long; "-" before a login.
    void OnChangedUsername();
    void OnCurrencyUpdate(int oldAmount, int newAmount, Currency currency);
    // Sets the Gold or the Money counter at once (force) or counts it from one amount to the other.
    void AnimateCurrrency(int from, int to, Currency currency, bool force);

    // Open their screen while its server date is known; otherwise the connection dialog.
    void OnClickDailyMissionsButton();
    void OnClickDailyRewardsButton();
    // The forward sound and the promotion-code popup.
    void OnClickPromoCodeButton();
    void OnClickFreeRewardsButton();
    void OnClickChangeNameButton();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::tween::Tween cashTween_;
    engine::tween::Tween goldTween_;
};
