/*
 * Counts main-menu starts in the player's record and offers the rating from that count. The three
 * buttons save whether to ask again and close the popup.
 */
#include "UI/Windows/RateUsPopup.h"

#include "Core/Initializer.h"
#include "Sound/SFXManager.h"
#include "SystemsAndManagers/SaveSystem/PlayerData.h"
#include "SystemsAndManagers/SaveSystem/SaveSystem.h"
#include "UI/Windows/EasterPopup.h"
#include "UI/Windows/MainMenuPopupRules.h"
#include "UI/Windows/RamadanPopup.h"
#include "engine/core/Application.h"

namespace {
void Answer(bool canShowAgain) {
    if (auto* sfx = SFXManager::Instance()) sfx->Play(ClipType::Forward);
    if (auto record = SaveSystem::PlayerData()) record->OtherData()->SetCanShowRateDialog(canShowAgain);
}
}  // namespace

// The count read is that of earlier starts: 11 opens the popup on the 12th start, 22 on the 23rd.
// 0 is excluded because 0 % 11 is also 0. The count rises even when a seasonal popup blocks the
// offer, so the next chance comes 11 starts later.
void RateUsPopup::ShowIfItsTime() {
    auto record = SaveSystem::PlayerData();
    if (!record) return;
    const auto& other = record->OtherData();
    const int starts = other->MainMenuViewCount();
    if (starts > 0 && starts % StartsBetweenOffers == 0 && other->CanShowRateDialog() &&
        RamadanPopup::ShowedBefore() && EasterPopup::ShowedBefore())
        Open();
    other->SetMainMenuViewCount(starts + 1);
}

void RateUsPopup::OnClickRateButton() {
    // The answer is stored before the store page is opened.
    Answer(false);
    engine::Application::OpenURL(Initializer::GetMarketUrl(true));
    ClosePopup();
}

void RateUsPopup::OnClickLaterButton() {
    Answer(true);
    ClosePopup();
}

void RateUsPopup::OnClickNeverButton() {
    Answer(false);
    ClosePopup();
}

void RateUsPopup::Start() {
    if (MainMenuPopupRules::LoginRecorded()) ShowIfItsTime();
}
