#include "UI/Windows/LobbyRoomBehaviour.h"

#include "Network/MultiplayerText.h"
#include "SystemsAndManagers/LanguageManager.h"
#include "UI/Windows/MultiplayerModeScreen.h"
#include "engine/kits/ArabicShaping.h"
#include "engine/ui/Image.h"

namespace {
// The code points of a UTF-8 text (a broken sequence counts as one).
std::vector<char32_t> CodePoints(const std::string& text) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = lead < 0x80           ? 1
                             : (lead >> 5) == 0x6  ? 2
                             : (lead >> 4) == 0xE  ? 3
                             : (lead >> 3) == 0x1E ? 4
                                                   : 1;
        if (i + length > text.size()) length = 1;
        char32_t c = length == 1 ? lead : lead & (0xFF >> (length + 1));
        for (std::size_t k = 1; k < length; ++k)
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(c);
        i += length;
    }
    return out;
}
}  // namespace

bool LobbyRoomBehaviour::HasArabicCharacters(const std::string& text) {
    for (char32_t c : CodePoints(text))
        if ((c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) || (c >= 0xFB50 && c <= 0xFC3F) ||
            (c >= 0xFE70 && c <= 0xFEFC))
            return true;
    return false;
}

void LobbyRoomBehaviour::Set(const NetworkRoom& room) {
    data = room;
    std::string name = MultiplayerText::Shown(room.roomName, MultiplayerText::kMaxNameCharacters);
    if (HasArabicCharacters(name)) name = engine::kits::ArabicShaping::Shape(name);
    if (roomNameText) roomNameText->SetText(name);
    const char* key = room.gameMap == GameModeManager::Map::CITY       ? "city"
                      : room.gameMap == GameModeManager::Map::MOUNTAIN ? "mountain"
                                                                       : "racetrack";
    LanguageManager* language = LanguageManager::Instance();
    if (gameMapText) gameMapText->SetText(language ? language->GetValue(key) : key);
    if (playersText)
        playersText->SetText(std::to_string(room.curPlayers) + "/" + std::to_string(room.maxPlayers));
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
