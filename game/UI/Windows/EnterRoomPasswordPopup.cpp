/*
 * Takes the typed password and hands it, with the room name held by the multiplayer screen, to
 * that screen's JoinRoom. The popup closes before the join starts, and an exception from the join
 * ends in the log.
 */
#include "UI/Windows/EnterRoomPasswordPopup.h"

#include <exception>

#include "Sound/SFXManager.h"
#include "UI/Windows/MultiplayerModeScreen.h"
#include "engine/core/Log.h"

void EnterRoomPasswordPopup::OnShow(const WindowData& data) {
    PopupBase::OnShow(data);
    if (inputField) inputField->SetTextWithoutNotify("");
}

void EnterRoomPasswordPopup::OnClickSendButton() {
    if (auto* sfx = SFXManager::Instance()) sfx->Play(ClipType::Forward);
    // The text is copied before the popup closes; without a field the join goes out with an empty
    // password.
    const std::string typed = inputField ? inputField->text() : "";
    ClosePopup();
    try {
        MultiplayerModeScreen* screen = MultiplayerModeScreen::Instance();
        // The typed password goes with the join; a wrong one comes back as "wrongPassword".
        const std::string room = screen->joinRoomSelectedRoomNameForEnterRoomPasswordArea;
        screen->JoinRoom(room, false, typed);
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
    }
}

void EnterRoomPasswordPopup::OnClickCancelButton() {
    if (auto* sfx = SFXManager::Instance()) sfx->Play(ClipType::Back);
    ClosePopup();
}
