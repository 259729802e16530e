/*
 * Fills one lobby row from a room record and passes the player's click on to the listing screen.
 * Set keeps a copy of the record, and the click later sends the name and password from that copy,
 * so a row must be set before it is clicked.
 */
#include "UI/Windows/LobbyRoomBehaviour.h"

#include "Network/MultiplayerText.h"
#include "SystemsAndManagers/LanguageManager.h"
#include "UI/Windows/MultiplayerModeScreen.h"
#include "engine/crypto/Utf.h"
#include "engine/kits/ArabicShaping.h"
#include "engine/ui/Image.h"

bool LobbyRoomBehaviour::HasArabicCharacters(const std::string& text) {
    // Every range lies in the basic plane, so UTF-16 units are the code points to look at.
    for (char16_t c : engine::crypto::Utf::ToUtf16(text))
        if ((c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) || (c >= 0xFB50 && c <= 0xFC3F) ||
            (c >= 0xFE70 && c <= 0xFEFC))
            return true;
    return false;
}

void LobbyRoomBehaviour::Set(const NetworkRoom& room) {
    data = room;
    std::string name = MultiplayerText::Shown(room.roomName, MultiplayerText::kMaxNameCharacters);
    // Only the shown text is shaped; data.roomName stays as received, so a click still joins by
    // the room's real name.
    if (HasArabicCharacters(name)) name = engine::kits::ArabicShaping::Shape(name);
    if (roomNameText) roomNameText->SetText(name);
    const char* key = room.gameMap == GameModeManager::Map::CITY       ? "city"
                      : room.gameMap == GameModeManager::Map::MOUNTAIN ? "mountain"
                                                                       : "racetrack";
    LanguageManager* language = LanguageManager::Instance();
    // Without a language manager the bare key, such as "city", is shown.
    if (gameMapText) gameMapText->SetText(language ? language->GetValue(key) : key);
    if (playersText)
        playersText->SetText(std::to_string(room.curPlayers) + "/" + std::to_string(room.maxPlayers));
    // A row can be reused for another room, so password and lock are rewritten on each call, also
    // when the new room has none.
    requirePassword = !room.roomPassword.empty();
    password = requirePassword ? room.roomPassword : "";
    if (lockImage) lockImage->SetActive(requirePassword);
}

void LobbyRoomBehaviour::OnPointerDown() {
    for (auto& button : images)
        if (button && button->image()) button->image()->SetColor(pressedColor);
}

void LobbyRoomBehaviour::OnPointerUp() {
    for (auto& button : images)
        if (button && button->image()) button->image()->SetColor(normalColor);
}

void LobbyRoomBehaviour::OnPointerClick() {
    if (screen) screen->JoinRoom(data.roomName, requirePassword, password);
}
