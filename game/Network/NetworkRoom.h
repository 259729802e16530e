#pragma once
#include <cstdint>
#include <string>

#include "SystemsAndManagers/GameModeManager.h"

// One room of the lobby's list as the game keeps it.
struct NetworkRoom {
    // The text a locked room shows in "RoomPassword" in the lobby: the server keeps the password
    // itself and checks it when a player joins.
    static constexpr const char* PasswordMarker = "locked";

    std::string roomName;
    // Empty for an open room, the marker for one with a password.
    std::string roomPassword;
    GameModeManager::Map gameMap = GameModeManager::Map::CITY;
    std::int32_t curPlayers = 0;
    std::int32_t maxPlayers = 0;
};
