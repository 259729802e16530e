#pragma once
#include "engine/core/GameObject.h"

class PopupManager;
class ScreenManager;

// What an editor would have authored for entering multiplayer in the main menu: the multiplayer
// mode screen with its create and join menus and the lobby's room rows, and the room password popup.
namespace MultiplayerWindows {

inline constexpr const char* kLobbyRoomTemplate = "MultiplayerModeScreen/LobbyRoom";

// Lists the screen with the menu's screens and the popup with its popups, drawn under the popups
// already made under `popupRoot`. The mode selection screen's "MultiplayerModeButton" opens the
// screen, once its region search is done.
void AddToMainMenu(engine::GameObject& screenRoot, engine::GameObject& popupRoot, ScreenManager& screens,
                   PopupManager& popups);

}  // namespace MultiplayerWindows
