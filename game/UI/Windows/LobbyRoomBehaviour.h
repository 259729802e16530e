#pragma once
#include <string>
#include <vector>

#include "Network/NetworkRoom.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class MultiplayerModeScreen;

// One room of the lobby's list: its name, map and player count, and a lock when it has a password.
// A press tints its buttons; a click joins the room.
class LobbyRoomBehaviour : public engine::Component {
public:
    engine::Ref<engine::GameObject> lockImage;
    engine::Ref<engine::ui::Text> roomNameText;
    engine::Ref<engine::ui::Text> gameMapText;
    engine::Ref<engine::ui::Text> playersText;
    bool requirePassword = false;
    std::string password;
    std::vector<engine::Ref<engine::ui::Button>> images;
    engine::Color normalColor{1, 1, 1, 1};
    engine::Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    NetworkRoom data;
    // The screen that lists the row.
    engine::Ref<MultiplayerModeScreen> screen;

    void Set(const NetworkRoom& room);
    static bool HasArabicCharacters(const std::string& text);

    void OnPointerDown();
    void OnPointerUp();
    void OnPointerClick();
};
