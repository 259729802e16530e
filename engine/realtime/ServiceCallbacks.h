#pragma once
// What the room service reports, on the main thread while its incoming message queue runs (a lost
// connection and the end of a disconnect are reported at once). Objects take them through
// Realtime::AddCallbackTarget; every method does nothing by default.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/realtime/Player.h"
#include "engine/realtime/Room.h"
#include "engine/realtime/Types.h"

namespace engine::realtime {

// The round trip to one region's server; -1 when it did not answer.
struct RegionPing {
    std::string token;
    int roundTripMs = -1;
};

// The outcome of a best-region search.
struct RegionHandler {
    std::vector<RegionPing> regions;
    std::string bestRegionToken;
};

struct LobbyStatistics {
    std::string name;
    int playerCount = 0;
    int roomCount = 0;
};

struct FriendInfo {
    std::string userId;
    bool isOnline = false;
    std::string room;
};

class ServiceCallbacks {
public:
    virtual ~ServiceCallbacks() = default;

    // The transport connection to the region's server is up.
    virtual void OnConnected() {}
    // The server accepted the client: it may join the lobby and create or join rooms. Also after
    // leaving a room.
    virtual void OnConnectedToMaster() {}
    virtual void OnDisconnected(DisconnectCause /*cause*/) {}
    // A best-region search measured the regions.
    virtual void OnRegionListReceived(const RegionHandler& /*regions*/) {}
    virtual void OnJoinedLobby() {}
    // The client left the lobby to enter a room.
    virtual void OnLeftLobby() {}
    // The whole list after joining the lobby, then the rooms that changed.
    virtual void OnRoomListUpdate(const std::vector<RoomInfo>& /*rooms*/) {}
    virtual void OnCreatedRoom() {}
    virtual void OnCreateRoomFailed(std::int16_t /*returnCode*/, const std::string& /*message*/) {}
    virtual void OnJoinedRoom() {}
    virtual void OnJoinRoomFailed(std::int16_t /*returnCode*/, const std::string& /*message*/) {}
    virtual void OnLeftRoom() {}
    virtual void OnPlayerEnteredRoom(const PlayerPtr& /*player*/) {}
    // The room's master client is already the new one when a departing master is reported.
    virtual void OnPlayerLeftRoom(const PlayerPtr& /*player*/) {}
    virtual void OnRoomPropertiesUpdate(const Properties& /*changes*/) {}
    virtual void OnPlayerPropertiesUpdate(const PlayerPtr& /*player*/, const Properties& /*changes*/) {}

    // This service has no custom authentication, lobby statistics, friend lists or random
    // matchmaking, so it never raises these; they are here for listeners written for services that do.
    virtual void OnCustomAuthenticationResponse(const std::map<std::string, Value>& /*data*/) {}
    virtual void OnCustomAuthenticationFailed(const std::string& /*debugMessage*/) {}
    virtual void OnLobbyStatisticsUpdate(const std::vector<LobbyStatistics>& /*lobbies*/) {}
    virtual void OnFriendListUpdate(const std::vector<FriendInfo>& /*friends*/) {}
    virtual void OnJoinRandomFailed(std::int16_t /*returnCode*/, const std::string& /*message*/) {}
};

// A networked object made by a member of the room, a remote call and a stream packet, with the
// member who sent it and the server time the server relayed it.
struct InstantiateEvent {
    PlayerPtr owner;
    std::uint32_t viewId = 0;
    std::string path;
    Vector3 position;
    Quaternion rotation;
    std::uint8_t group = 0;
    double serverTime = 0;
};

struct RpcEvent {
    PlayerPtr sender;
    std::uint32_t viewId = 0;
    std::string method;
    Values args;
    double serverTime = 0;
};

struct StreamEvent {
    PlayerPtr sender;
    std::uint32_t viewId = 0;
    Values values;
    double serverTime = 0;
};

// The receiver of what the room's networked objects send.
class ObjectEvents {
public:
    virtual ~ObjectEvents() = default;
    virtual void OnInstantiate(const InstantiateEvent& event) = 0;
    virtual void OnRpc(const RpcEvent& event) = 0;
    virtual void OnStream(const StreamEvent& event) = 0;
};

}  // namespace engine::realtime
