/*
 * Announces the season once, after the login is recorded and the remote configuration is ready. If
 * the configuration is late, ShowIfItsTime runs again from the start when it arrives.
 */
#include "UI/Windows/RamadanPopup.h"

#include "Sound/SFXManager.h"
#include "SystemsAndManagers/RemoteData.h"
#include "UI/Windows/EasterPopup.h"
#include "UI/Windows/MainMenuPopupRules.h"

// An inactive season counts as shown, so popups that wait for this one are not held up.
bool RamadanPopup::ShowedBefore() {
    return !RemoteData::Instance().RamadanEventActive() || MainMenuPopupRules::Marked(PreferencesKey);
}

void RamadanPopup::ShowIfItsTime() {
    // The callback may come after the popup is gone, hence the checked reference.
    engine::Ref<RamadanPopup> self(this);
    if (!MainMenuPopupRules::RemoteConfigReady(*this, [self] {
            if (self) self->ShowIfItsTime();
        }))
        return;
    if (!RemoteData::Instance().RamadanEventActive() || !EasterPopup::ShowedBefore() ||
        !MainMenuPopupRules::TutorialCompleted() || MainMenuPopupRules::Marked(PreferencesKey))
        return;
    // Marked before opening, so this start already counts as the one showing.
    MainMenuPopupRules::Mark(PreferencesKey);
    Open();
}

void RamadanPopup::OnClickCloseButton() {
    if (auto* sfx = SFXManager::Instance()) sfx->Play(ClipType::Forward);
    ClosePopup();
}

void RamadanPopup::Start() {
    if (MainMenuPopupRules::LoginRecorded()) ShowIfItsTime();
}

void RamadanPopup::OnDestroy() {
    MainMenuPopupRules::StopWaiting(*this);
}
