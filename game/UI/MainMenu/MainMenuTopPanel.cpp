/*
 * Drives the top bar from the saved player data and from two events, a changed name and a changed
 * currency amount. Awake fills the name, level and counters directly, while later currency events
 * run a counting tween. OnEnable and OnDisable keep the subscriptions paired. The click handlers
 * play a sound and then open a screen or, for the two daily buttons, possibly a connection dialog.
 */
#include "UI/MainMenu/MainMenuTopPanel.h"

#include <cmath>

#include "Core/CurrencyTransaction.h"
#include "Core/Initializer.h"
#include "MainMenu/MainMenuManager.h"
#include "Native/PluginCenter.h"
#include "Sound/SFXManager.h"
#include "SystemsAndManagers/DailyMissionsManager.h"
#include "SystemsAndManagers/DialogSystem.h"
#include "SystemsAndManagers/LanguageManager.h"
#include "SystemsAndManagers/SaveSystem/LoginInfo.h"
#include "SystemsAndManagers/SaveSystem/PlayerData.h"
#include "SystemsAndManagers/SaveSystem/SaveSystem.h"
#include "SystemsAndManagers/UserLevelSystem.h"
#include "UI/Windows/ChangeNamePopup.h"
#include "UI/Windows/DailyMissionsScreen.h"
#include "UI/Windows/DailyRewardsScreen.h"
#include "UI/Windows/EnterPromotionCodePopup.h"
#include "UI/Windows/FreeRewardsScreen.h"
#include "engine/tween/Tweens.h"

namespace {
std::string Localized(const std::string& key) {
    auto* language = LanguageManager::Instance();
    return language ? language->GetValue(key) : "NAN";
}

void ShowConnectionError() {
    DialogSystem::ShowDialog(true, Localized("connectionError"), Localized("networkError2"), Localized("ok"),
                             {});
}

void PlayForward() {
    if (auto* sfx = SFXManager::Instance()) sfx->Play(ClipType::Forward);
}

// A true result also means that SaveSystem and its loginInfo exist, which OnChangedUsername relies
// on when it reads the login method without testing again.
bool LoggedIn() {
    auto* save = SaveSystem::Instance();
    return save && save->logined && save->loginInfo &&
           save->loginInfo->loginMethod != LoginInfo::LoginMethod::None;
}
}  // namespace

void MainMenuTopPanel::Awake() {
    // Comes before the initialisation check, so the panel is registered as the singleton even when
    // the rest is skipped.
    SetInstance();
    if (!Initializer::Initialized) return;
    SetInteractable(true);
    OnChangedUsername();
    UpdateLevelUI();
    auto data = SaveSystem::PlayerData();
    // With force set, the amount is written directly and the starting 0 is never shown.
    AnimateCurrrency(0, data ? data->Cash() : 0, Currency::Money, true);
    AnimateCurrrency(0, data ? data->Gold() : 0, Currency::Gold, true);
}

void MainMenuTopPanel::OnEnable() {
    // Without this guard a repeated enabling could add the listeners a second time.
    if (subscribed) return;
    MainMenuManager::OnChangedUsername.Add(this, [this] { OnChangedUsername(); });
    CurrencyTransaction::OnCurrencyUpdate.Add(this, [this](int oldAmount, int newAmount, Currency currency) {
        OnCurrencyUpdate(oldAmount, newAmount, currency);
    });
    subscribed = true;
}

void MainMenuTopPanel::OnDisable() {
    if (!subscribed) return;
    // The listeners capture this panel by raw pointer, so they have to be removed while it still
    // exists.
    MainMenuManager::OnChangedUsername.Remove(this);
    CurrencyTransaction::OnCurrencyUpdate.Remove(this);
    subscribed = false;
}

void MainMenuTopPanel::OnChangedUsername() {
    if (!Initializer::Initialized || !usernameText) return;
    if (!LoggedIn()) {
        usernameText->SetText("-");
        return;
    }
    auto data = SaveSystem::PlayerData();
    const std::string name = data->Username();
    std::string filtered;
    // Cleaning comes before the length check because it can shorten a name: five characters that
    // lose two leave three, below the minimum of 4.
    const bool changed = ChangeNamePopup::IsNonValidUsername(name, filtered);
    std::string shown = changed ? filtered : name;
    if (!ChangeNamePopup::IsValidLength(shown)) shown = ChangeNamePopup::GenerateUsername();
    // A name cleaned by the filter is kept so; a generated one is only shown.
    if (changed) data->SetUsername(shown);
    if (auto* plugins = PluginCenter::Instance())
        plugins->UserLogin(shown, SaveSystem::Instance()->loginInfo->loginMethod);
    usernameText->SetText(shown);
}

void MainMenuTopPanel::OnCurrencyUpdate(int oldAmount, int newAmount, Currency currency) {
    AnimateCurrrency(oldAmount, newAmount, currency, false);
}

void MainMenuTopPanel::AnimateCurrrency(int from, int to, Currency currency, bool force) {
    // Any currency other than Gold goes to the cash counter.
    const bool gold = currency == Currency::Gold;
    engine::Ref<engine::ui::Text> text = gold ? goldText : cashText;
    engine::tween::Tween& tween = gold ? goldTween_ : cashTween_;
    // A count still running would go on writing to the same text, over a forced amount or in turns
    // with the new count.
    tween.Kill();
    if (!text) return;
    if (force) {
        text->SetText(CurrencyTransaction::CurrencyAmountToString(to));
        return;
    }
    text->SetText(CurrencyTransaction::CurrencyAmountToString(from));
    // Both callbacks share this value, and it has to outlive this call because the tween runs on
    // after it.
    auto shown = std::make_shared<float>(static_cast<float>(from));
    // The count is linear: from 100 to 200 in 0.4 seconds, it stands at 125 after 0.1 seconds. A
    // float cannot hold every large int, 16777217 for example becomes 16777216, so the end is
    // recognised by comparing floats and the int itself is then written.
    tween = engine::tween::To([shown] { return *shown; },
                              [shown, text, to](float value) {
                                  *shown = value;
                                  // Tested at each step, as the text may be gone before the count
                                  // ends.
                                  if (!text) return;
                                  // The last step writes the amount itself.
                                  const int amount = value == static_cast<float>(to)
                                                         ? to
                                                         : static_cast<int>(std::lround(value));
                                  text->SetText(CurrencyTransaction::CurrencyAmountToString(amount));
                              },
                              static_cast<float>(to), CurrencyAnimationSeconds)
                .SetEase(engine::tween::Ease::Linear);
}

bool MainMenuTopPanel::Interactable() const {
    // The image blocks while it is enabled, hence the negation here and in SetInteractable.
    // Without an image the bar always counts as interactable.
    return !blockPanelImage || !blockPanelImage->enabled();
}

void MainMenuTopPanel::SetInteractable(bool value) {
    if (blockPanelImage) blockPanelImage->SetEnabled(!value);
}

void MainMenuTopPanel::ShowOrHideDailyMissionsNotifyObject(bool show) {
    if (dailyMissionsNotifyObject) dailyMissionsNotifyObject->SetActive(show);
}

void MainMenuTopPanel::UpdateLevelUI() {
    if (!Initializer::Initialized) return;
    // These values stay when nobody is logged in, so the bar then shows level 1 and "%0".
    int level = 1;
    int percent = 0;
    auto* save = SaveSystem::Instance();
    if (save && save->logined && save->loginInfo &&
        save->loginInfo->loginMethod != LoginInfo::LoginMethod::None) {
        auto data = SaveSystem::PlayerData();
        level = data->UserLevel();
        const auto& exp = *data->ExpData();
        // A threshold of 0 gives 0 percent instead of a division by zero. Multiplying first keeps
        // the integer division useful: 50 of 120 gives 5000 / 120 = 41, where 50 / 120 would
        // already be 0.
        percent = exp.NextLevelExp() == 0 ? 0 : exp.CurrentExp() * 100 / exp.NextLevelExp();
    }
    if (levelText) levelText->SetText(std::to_string(level));
    // Filled from the rounded-down percent, so the bar matches the text: 41 fills 0.41 beside
    // "%41".
    if (levelProgressBar) levelProgressBar->SetFillAmount(static_cast<float>(percent) / 100.0f);
    if (levelProgressText) {
        std::string progress = "%";
        progress += std::to_string(percent);
        levelProgressText->SetText(progress);
    }
    if (rankText)
        if (auto* levels = UserLevelSystem::Instance()) rankText->SetText(levels->GetUserRankString(level));
}

void MainMenuTopPanel::OnClickDailyMissionsButton() {
    PlayForward();
    auto* manager = DailyMissionsManager::Instance();
    // A missing manager is treated like a missing connection.
    if (manager && manager->internetActive)
        DailyMissionsScreen::Instance()->Open();
    else
        ShowConnectionError();
}

void MainMenuTopPanel::OnClickDailyRewardsButton() {
    PlayForward();
    DailyRewardsScreen* screen = DailyRewardsScreen::Instance();
    // This flag lives on the screen itself, not on a manager, so the screen has to exist before
    // the button is pressed.
    if (screen->internetActive)
        screen->Open();
    else
        ShowConnectionError();
}

void MainMenuTopPanel::OnClickFreeRewardsButton() {
    PlayForward();
    // Opens without a connection check; a social reward tests the network when its own button is
    // pressed.
    FreeRewardsScreen::Instance()->Open();
}

void MainMenuTopPanel::OnClickChangeNameButton() {
    PlayForward();
    ChangeNamePopup::Instance()->Open();
}

void MainMenuTopPanel::OnClickPromoCodeButton() {
    PlayForward();
    EnterPromotionCodePopup::Instance()->Open();
}
