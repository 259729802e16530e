#pragma once
#include <string>

#include "Core/Cost.h"
#include "UI/Windows/PopupBase.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

// The popup in which the player changes the user name for a price of the game data. Owns the name
// rules: 4 to 16 characters, each an ASCII letter, a digit or "_".
class ChangeNamePopup : public PopupBase<ChangeNamePopup> {
public:
    static constexpr size_t MinUsernameLength = 4;
    static constexpr size_t MaxUsernameLength = 16;

    engine::Ref<engine::ui::InputField> inputField;
    engine::Ref<engine::ui::Text> priceText;
    engine::Ref<engine::ui::Image> priceCurrencyImage;
    engine::Ref<engine::ui::Button> sendButton;

    // What a change of name costs.
    static Cost cost();

    // Cleans a name: blanks and line breaks go, "İ" becomes "I" and "ı" becomes "i", and every other
    // character that is not an ASCII letter, a digit or "_" is dropped. Hands out the cleaned name
    // and returns whether it differs from the given one.
    static bool IsNonValidUsername(const std::string& username, std::string& changedUsername);
    static bool IsValidLength(const std::string& username);
    // "Player" followed by a random whole number from 1001 to 99999.
    static std::string GenerateUsername();

    // Keeps the field clean while the player types.
    void OnChangedInputField();
    // Checks the typed name (each refusal a notice, the popup staying open), then charges, saves,
    // announces the new name and closes.
    void OnClickSendButton();
    void OnClickCancelButton();
    void OnClickBackButton() override { OnClickCancelButton(); }

    void OnShow(const WindowData& data) override;
};
