#include "UI/MainMenu/MainMenuTopPanel.h"

#include "Core/Initializer.h"
#include "Sound/SFXManager.h"
#include "SystemsAndManagers/DailyMissionsManager.h"
#include "SystemsAndManagers/DialogSystem.h"
#include "SystemsAndManagers/LanguageManager.h"
#include "SystemsAndManagers/SaveSystem/LoginInfo.h"
#include "SystemsAndManagers/SaveSystem/PlayerData.h"
#include "SystemsAndManagers/SaveSystem/SaveSystem.h"
#include "SystemsAndManagers/UserLevelSystem.h"
#include "UI/Windows/DailyMissionsScreen.h"
#include "UI/Windows/DailyRewardsScreen.h"
#include "UI/Windows/EnterPromotionCodePopup.h"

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
}  // namespace

void MainMenuTopPanel::Awake() {
    SetInstance();
    if (Initializer::Initialized) SetInteractable(true);
}

bool MainMenuTopPanel::Interactable() const {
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
    int level = 1;
    int percent = 0;
    auto* save = SaveSystem::Instance();
    if (save && save->logined && save->loginInfo &&
        save->loginInfo->loginMethod != LoginInfo::LoginMethod::None) {
        auto data = SaveSystem::PlayerData();
        level = data->UserLevel();
        const auto& exp = *data->ExpData();
        percent = exp.NextLevelExp() == 0 ? 0 : exp.CurrentExp() * 100 / exp.NextLevelExp();
    }
    if (levelText) levelText->SetText(std::to_string(level));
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
    if (manager && manager->internetActive)
        DailyMissionsScreen::Instance()->Open();
    else
        ShowConnectionError();
}

void MainMenuTopPanel::OnClickDailyRewardsButton() {
    PlayForward();
    DailyRewardsScreen* screen = DailyRewardsScreen::Instance();
    if (screen->internetActive)
        screen->Open();
    else
        ShowConnectionError();
}

void MainMenuTopPanel::OnClickPromoCodeButton() {
    PlayForward();
    EnterPromotionCodePopup::Instance()->Open();
}
