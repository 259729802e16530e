#pragma once
#include "UI/Windows/PopupBase.h"
#include "engine/core/Object.h"
#include "engine/ui/InputField.h"

// Asks for the password of a locked room and joins it with what was typed; the room's server
// checks the password.
class EnterRoomPasswordPopup : public PopupBase<EnterRoomPasswordPopup> {
public:
    engine::Ref<engine::ui::InputField> inputField;

    // Empties the field without telling its listeners.
    void OnShow(const WindowData& data) override;
    void OnClickSendButton();
    void OnClickCancelButton();
    void OnClickBackButton() override { OnClickCancelButton(); }
};
