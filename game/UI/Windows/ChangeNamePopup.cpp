/*
 * Lets the player buy a new username. While typing, OnChangedInputField strips characters that are
 * not allowed; on sending, the name is checked again in full, and only a name that passes is paid
 * for, stored, sent to the login plugin and announced. A refusal shows one message and leaves the
 * popup open for another try. The price is read from the remote data both when the popup opens and
 * when the name is sent.
 */
#include "UI/Windows/ChangeNamePopup.h"

#include "Core/CurrencyTransaction.h"
#include "MainMenu/MainMenuManager.h"
#include "Native/PluginCenter.h"
#include "SystemsAndManagers/RemoteData.h"
#include "SystemsAndManagers/SaveSystem/LoginInfo.h"
#include "SystemsAndManagers/SaveSystem/PlayerData.h"
#include "SystemsAndManagers/SaveSystem/SaveSystem.h"
#include "UI/MainMenu/MenuHelpers.h"
#include "engine/core/Random.h"

namespace {
bool Allowed(char c) {
    return (c >= '0' && c <= '9') || c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsBlankOrTab(char c) {
    return c == ' ' || c == '\t';
}

bool OnlyWhiteSpace(const std::string& text) {
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\v' && c != '\f') return false;
    return true;
}
}  // namespace

Cost ChangeNamePopup::cost() {
    return RemoteData::Instance().ChangeNamePrice();
}

// Returns true when cleaning changed something, with the result in changedUsername. "a b" gives
// "ab" and true; "a_b" comes back as it was, with false. Length is not checked here.
bool ChangeNamePopup::IsNonValidUsername(const std::string& username, std::string& changedUsername) {
    std::string cleaned;
    cleaned.reserve(username.size());
    for (size_t i = 0; i < username.size(); ++i) {
        // Unsigned, because a plain char may be signed and would then never equal 0xC4.
        const unsigned char c = static_cast<unsigned char>(username[i]);
        // The dotted capital and the dotless small i (UTF-8 C4 B0 and C4 B1) keep their Latin letter.
        if (c == 0xC4 && i + 1 < username.size()) {
            const unsigned char next = static_cast<unsigned char>(username[i + 1]);
            if (next == 0xB0 || next == 0xB1) {
                cleaned += next == 0xB0 ? 'I' : 'i';
                // Steps over the second byte of the pair, which has already been turned into a
                // letter.
                ++i;
                continue;
            }
        }
        // Blanks, line breaks and every byte of a letter outside ASCII are dropped.
        if (Allowed(static_cast<char>(c))) cleaned += static_cast<char>(c);
    }
    changedUsername = cleaned;
    return cleaned != username;
}

bool ChangeNamePopup::IsValidLength(const std::string& username) {
    // Both limits are inclusive. Size counts bytes, which equals characters once the name holds
    // only the allowed ASCII ones.
    return username.size() >= MinUsernameLength && username.size() <= MaxUsernameLength;
}

std::string ChangeNamePopup::GenerateUsername() {
    // Letters and digits only, so a generated name passes the character filter unchanged.
    return "Player" + std::to_string(engine::Random::Range(1001, 100000));
}

void ChangeNamePopup::OnShow(const WindowData&) {
    auto data = SaveSystem::PlayerData();
    if (inputField) inputField->SetTextWithoutNotify(data ? data->Username() : "");
    const Cost price = cost();
    if (priceText) priceText->SetText("-" + std::to_string(price.price));
    if (priceCurrencyImage)
        if (auto* transaction = CurrencyTransaction::Instance())
            transaction->SetCurrencyUI(*priceCurrencyImage, price);
    const bool gold = price.currency == Currency::Gold;
    if (priceText)
        priceText->SetColor(gold ? engine::Color{0.8352942f, 0.4588236f, 0.01568628f, 1}
                                 : engine::Color{1, 1, 1, 1});
    if (sendButton)
        if (auto* graphic = sendButton->targetGraphic())
            graphic->SetColor(gold ? engine::Color{0.9803922f, 0.682353f, 0.1647059f, 1}
                                   : engine::Color{0.2930336f, 0.6415094f, 0.1906372f, 1});
}

void ChangeNamePopup::OnChangedInputField() {
    if (!inputField) return;
    std::string cleaned;
    // Written back only when something was removed, and without an event, so the correction does
    // not call this handler again.
    if (IsNonValidUsername(inputField->text(), cleaned)) inputField->SetTextWithoutNotify(cleaned);
}

void ChangeNamePopup::OnClickSendButton() {
    const std::string name = inputField ? inputField->text() : "";
    auto data = SaveSystem::PlayerData();
    std::string cleaned;
    const Cost price = cost();
    // The first failed check sets the message. Blank names are caught before the character check,
    // which would otherwise report them as illegal, and the length checks are split so that too
    // short and too long get their own texts.
    const char* refusal = nullptr;
    if (name.empty() || OnlyWhiteSpace(name))
        refusal = "nameCanNotBeEmpty";
    else if (IsBlankOrTab(name.front()) || IsBlankOrTab(name.back()) || IsNonValidUsername(name, cleaned))
        refusal = "nameContainsIllegalCaracter";
    else if (name.size() < MinUsernameLength)
        refusal = "nameCanNotBeLessThan";
    else if (name.size() > MaxUsernameLength)
        refusal = "nameCanNotBeMoreThan";
    else if (data && name == data->Username())
        refusal = "nameCannotBeSame";
    else if (!CurrencyTransaction::IsThereEnoughCurrencyForTransaction(price))
        refusal = "notEnoughResources";
    // A name that passes every check still needs player data to be stored in; without it the
    // general error is shown and nothing is charged.
    if (refusal || !data) {
        MenuHelpers::Notify(refusal ? refusal : "error");
        return;
    }
    // Payment and storing come only after all the checks, with the same price that was tested. The
    // name is set before the event below, so its listeners can read the new one.
    CurrencyTransaction::Substract(price);
    data->SetUsername(name);
    // The login is sent again under the new name, but only if the plugin, the save system and its
    // login info are all present; the rename stands either way.
    if (auto* plugins = PluginCenter::Instance())
        if (auto* save = SaveSystem::Instance(); save && save->loginInfo)
            plugins->UserLogin(name, save->loginInfo->loginMethod);
    MenuHelpers::Play(ClipType::GoldLose);
    MainMenuManager::InvokeOnChangedUsername();
    ClosePopup();
}

void ChangeNamePopup::OnClickCancelButton() {
    MenuHelpers::Play(ClipType::Back);
    ClosePopup();
}
