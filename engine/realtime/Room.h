#pragma once
// Rooms as the client sees them: a lobby entry, and the room it is in.
#include <map>
#include <string>
#include <vector>

#include "engine/realtime/Player.h"
#include "engine/realtime/Types.h"

namespace engine::realtime {

// One room of a room-list update.
struct RoomInfo {
    std::string name;
    bool isOpen = true;
    bool isVisible = true;
    // The room left the list (it emptied, closed or turned invisible); the other fields are stale.
    bool removedFromList = false;
    int playerCount = 0;
    int maxPlayers = 0;
    // The room's lobby-visible properties.
    Properties customProperties;
};

// What a new room is made with.
struct RoomOptions {
    // 0: the most the service allows (12).
    int maxPlayers = 0;
    bool isVisible = true;
    bool isOpen = true;
    Properties customRoomProperties;
    // The keys of customRoomProperties that lobby clients see.
    std::vector<std::string> customRoomPropertiesForLobby;
    // Empty: anyone may join; otherwise the server asks joiners for it and never shows it.
    std::string password;
};

class Room {
public:
    const std::string& name() const { return name_; }
    int maxPlayers() const { return maxPlayers_; }
    int playerCount() const { return static_cast<int>(players_.size()); }
    bool isOpen() const { return isOpen_; }
    bool isVisible() const { return isVisible_; }
    bool hasPassword() const { return hasPassword_; }
    const Properties& customProperties() const { return customProperties_; }
    const std::vector<std::string>& propertiesListedInLobby() const { return lobbyKeys_; }
    std::int32_t masterClientId() const { return masterClientId_; }
    // The members by actor number (the local player included).
    const std::map<std::int32_t, std::shared_ptr<Player>>& players() const { return players_; }
    PlayerPtr GetPlayer(std::int32_t actorNumber) const;

private:
    friend class RoomClient;
    std::string name_;
    int maxPlayers_ = 0;
    bool isOpen_ = true;
    bool isVisible_ = true;
    bool hasPassword_ = false;
    Properties customProperties_;
    std::vector<std::string> lobbyKeys_;
    std::int32_t masterClientId_ = 0;
    std::map<std::int32_t, std::shared_ptr<Player>> players_;
};

}  // namespace engine::realtime
