/*
 * Shows the sequel's advertisement once: Start goes on to ShowIfItsTime when a login is recorded,
 * and a stored mark blocks later openings.
 */
#include "UI/Windows/Tremjo2Popup.h"

#include "Sound/SFXManager.h"
#include "SystemsAndManagers/RemoteConfigManager.h"
#include "UI/Windows/MainMenuPopupRules.h"
#include "engine/core/Application.h"

bool Tremjo2Popup::ShowedBefore() {
    return MainMenuPopupRules::Marked(PreferencesKey);
}

void Tremjo2Popup::ShowIfItsTime() {
    if (!RemoteConfigManager::Exists() || !MainMenuPopupRules::TutorialCompleted() || ShowedBefore()) return;
    Open();
    // Marked on opening, not on closing, so leaving without pressing a button still counts as
    // shown.
    MainMenuPopupRules::Mark(PreferencesKey);
}

void Tremjo2Popup::OnClickOpenButton() {
    engine::Application::OpenURL(storePage);
    ClosePopup();
}

void Tremjo2Popup::OnClickCloseButton() {
    if (auto* sfx = SFXManager::Instance()) sfx->Play(ClipType::Forward);
    ClosePopup();
}

void Tremjo2Popup::Start() {
    if (MainMenuPopupRules::LoginRecorded()) ShowIfItsTime();
}
