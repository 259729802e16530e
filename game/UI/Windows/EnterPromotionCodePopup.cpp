/*
 * Turns typed text into a redeemed promotion, and shows a private promotion held for the player
 * through the same reward step. A typed code is trimmed, compared with the codes already taken and
 * then sent to the web server. A successful reply records the code in the player's data before the
 * reward is shown. Both server replies hold the popup through an engine::Ref and test it, since it
 * may be gone by the time they arrive.
 */
#include "UI/Windows/EnterPromotionCodePopup.h"

#include <algorithm>
#include <optional>

#include "Sound/SFXManager.h"
#include "SystemsAndManagers/DialogSystem.h"
#include "SystemsAndManagers/LanguageManager.h"
#include "SystemsAndManagers/SaveSystem/PlayerData.h"
#include "SystemsAndManagers/SaveSystem/SaveSystem.h"
#include "UI/Windows/PromoRewardedPopup.h"
#include "WebServer/WebServerCommunication.h"
#include "engine/core/Log.h"

namespace {

constexpr const char* kBlanks = " \t\r\n";

std::string Localized(const std::string& key) {
    auto* language = LanguageManager::Instance();
    return language ? language->GetValue(key) : "NAN";
}

void PlaySound(ClipType clip) {
    if (auto* sfx = SFXManager::Instance()) sfx->Play(clip);
}

// The code must already be trimmed, because the stored entries are trimmed here before comparing:
// a stored "ABC " matches "ABC", while "abc" does not. A missing list counts as no codes taken.
bool AlreadyTaken(const SaveSystemDataArchitecture::ValueList<std::string>& takenPromos,
                  const std::string& code) {
    if (!takenPromos) return false;
    return std::any_of(takenPromos->begin(), takenPromos->end(), [&](const std::string& taken) {
        return EnterPromotionCodePopup::TrimCode(taken) == code;
    });
}

}  // namespace

// Blanks inside the text stay. For " AB C\n" first is 1 and last is 4, so four characters from
// index 1 give "AB C". Text made up of blanks gives an empty string, which the apply button
// ignores.
std::string EnterPromotionCodePopup::TrimCode(const std::string& typed) {
    const auto first = typed.find_first_not_of(kBlanks);
    if (first == std::string::npos) return "";
    const auto last = typed.find_last_not_of(kBlanks);
    return typed.substr(first, last - first + 1);
}

void EnterPromotionCodePopup::Start() {
    SaveSystem* save = SaveSystem::Instance();
    if (!save || !save->logined || !save->loginInfo) return;
    const auto method = save->loginInfo->loginMethod;
    if (method == LoginInfo::LoginMethod::None || method == LoginInfo::LoginMethod::Guest) return;
    auto record = SaveSystem::PlayerData();
    // A user id of three characters or fewer asks for nothing: "123" stops here, "1234" goes on.
    if (!record || record->UserID().size() <= 3) return;
    if (!record->TutorialData() || !record->TutorialData()->TutorialCompleted()) return;
    if (CheckedPlayerPrivatePromo) return;
    CheckPlayerPrivatePromo();
    // Set without waiting for the reply, so a failed request is not repeated when another popup
    // object starts in this run.
    CheckedPlayerPrivatePromo = true;
}

void EnterPromotionCodePopup::OnShow(const WindowData&) {
    if (inputField) inputField->SetTextWithoutNotify("");
}

void EnterPromotionCodePopup::OnClickBackButton() {
    PlaySound(ClipType::Back);
    ClosePopup();
}

void EnterPromotionCodePopup::OnClickApplyPromoCode() {
    PlaySound(ClipType::Forward);
    const std::string code = TrimCode(inputField ? inputField->text() : std::string());
    if (code.empty()) return;
    auto record = SaveSystem::PlayerData();
    if (!record) {
        engine::Log::Error("EnterPromotionCodePopup.OnClickApplyPromoCode : there is no player record");
        return;
    }
    if (AlreadyTaken(record->OtherData()->TakenPromos(), code)) {
        DialogSystem::Notify(Localized("youHaveAlreadyTakenThisPromotion"));
        return;
    }
    WebServerCommunication* web = WebServerCommunication::Instance();
    if (!web) {
        DialogSystem::Notify(WebServerError::Create(ErrorType::Unknown).ToString());
        return;
    }
    // Loading goes up after the early returns, because it is the reply that takes it down.
    DialogSystem::ShowLoading("");
    engine::Ref<EnterPromotionCodePopup> self(this);
    web->ApplyPromo(code, [self, code](bool success, std::optional<WebServerError> error,
                                       std::optional<PromoReward> reward) {
        DialogSystem::HideLoading();
        // A success that carries no reward is handled as a failure, and the code is not recorded
        // as taken.
        if (!success || !reward) {
            DialogSystem::Notify((error ? *error : WebServerError::Create(ErrorType::Unknown)).ToString());
            return;
        }
        // The record is fetched again when the reply arrives, and this step does not depend on the
        // popup still being there.
        if (auto playerData = SaveSystem::PlayerData()) {
            auto& taken = playerData->OtherData()->TakenPromos();
            if (taken) taken->push_back(code);
            SaveSystem::anyUpdateForServer = true;
        }
        if (self)
            self->OnReward(*reward);
        else
            engine::Log::Error("EnterPromotionCodePopup.OnClickApplyPromoCode : the popup went away before " +
                               code + " could show its reward");
    });
}

void EnterPromotionCodePopup::CheckPlayerPrivatePromo() {
    WebServerCommunication* web = WebServerCommunication::Instance();
    auto record = SaveSystem::PlayerData();
    if (!web || !record) return;
    engine::Ref<EnterPromotionCodePopup> self(this);
    web->CheckPrivatePromo(record->UserID(), [self](bool success, std::optional<WebServerError>,
                                                    std::optional<PromoReward> reward) {
        if (success && reward && self) self->OnReward(*reward);
    });
}

void EnterPromotionCodePopup::OnReward(const PromoReward& reward) {
    PromoRewardedPopup::Instance()->Open(WindowData{reward});
    // The private promotion's reply can arrive while this popup is closed, so closing depends on
    // isOpen.
    if (isOpen) ClosePopup();
}
