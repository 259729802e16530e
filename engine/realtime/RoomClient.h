#pragma once
// The client of the realtime room service, on ENet: connects to a region's server (named, or the
// one with the lowest measured round trip), joins the lobby, creates, joins and leaves rooms, keeps
// the room's players and properties, and sends and receives what networked objects say.
//
// Everything it reports is delivered from Service(), on the thread that calls it (the main thread),
// to the callback targets in the order they were added. What the server sends waits in an incoming
// queue that can be paused (SetMessageQueueRunning): while paused nothing of it is delivered, and
// once it runs again it is delivered in the order it arrived. A lost connection, a disconnect and a
// time-out are reported at once; they drop what waited. A new connection starts with the queue
// running. Every packet from the server is decoded within its bounds; one that does not decode, or
// does not fit the client's state, is dropped and logged.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/realtime/Player.h"
#include "engine/realtime/Room.h"
#include "engine/realtime/ServiceCallbacks.h"
#include "engine/realtime/Types.h"
#include "protocol/rooms/RegionAddress.h"

namespace engine::realtime {

class RoomClient {
public:
    // Seconds on the clock that times the client's phases and round trips.
    using Clock = std::function<double()>;
    explicit RoomClient(Clock clock);
    ~RoomClient();
    RoomClient(const RoomClient&) = delete;
    RoomClient& operator=(const RoomClient&) = delete;

    // Who the client is and what it speaks for; read when a connection starts.
    void SetAppId(std::string appId);
    const std::string& appId() const;
    void SetGameVersion(std::string version);
    const std::string& gameVersion() const;
    // The local player's name in rooms.
    void SetNickName(std::string nickName);
    const std::string& nickName() const;
    // Sent to the server, which never takes it for an identity.
    void SetUserId(std::string userId);
    const std::string& userId() const;
    // The servers of the regions.
    void SetRegions(std::vector<protocol::rooms::RegionAddress> regions);
    const std::vector<protocol::rooms::RegionAddress>& regions() const;
    // How long a connect or any other phase may last before the client gives up (disconnected,
    // cause ClientTimeout); 20 s unless set.
    void SetTimeout(double seconds);
    double timeout() const;

    void AddCallbackTarget(ServiceCallbacks* target);
    void RemoveCallbackTarget(ServiceCallbacks* target);
    void SetObjectEvents(ObjectEvents* receiver);

    // Each returns false (and logs) when the client's state does not allow it; the outcome comes
    // through the callbacks.
    bool ConnectToRegion(const std::string& token);
    bool ConnectToBestRegion();
    // Ends the connection; OnDisconnected comes from the next Service() calls.
    void Disconnect();
    bool JoinLobby();
    bool CreateRoom(const std::string& name, const RoomOptions& options);
    bool JoinRoom(const std::string& name, const std::string& password = {});
    bool LeaveRoom();
    // In a room the server applies the change and reports it to everyone (this client included);
    // outside a room it applies at once, and the properties go with the next create or join.
    bool SetLocalPlayerProperties(const Properties& changes);
    bool ClearLocalPlayerProperties();
    // The master client's: room properties (a none value removes the key), openness, visibility.
    bool SetRoomProperties(const Properties& changes, std::optional<bool> isOpen = std::nullopt,
                           std::optional<bool> isVisible = std::nullopt);
    bool SendInstantiate(std::uint32_t viewId, const std::string& path, const Vector3& position,
                         const Quaternion& rotation, std::uint8_t group);
    bool SendRpc(std::uint32_t viewId, RpcTarget target, const std::string& method, const Values& args);
    bool SendStream(std::uint32_t viewId, const Values& values);

    ClientState state() const;
    DisconnectCause disconnectCause() const;
    // Accepted by a region's server (also while disconnecting from it).
    bool isConnected() const;
    // Connected and not between states: on the lobby server, in the lobby or in a room.
    bool isConnectedAndReady() const;
    bool inLobby() const;
    bool inRoom() const;
    // The room while in one, else none.
    const Room* currentRoom() const;
    PlayerPtr localPlayer() const;
    // The region of the current (or last) connection, and the best one the last search found.
    const std::string& region() const;
    const std::string& bestRegion() const;
    // The estimated server clock now, in seconds, and the last measured round trip.
    double serverTime() const;
    int roundTripMs() const;

    bool isMessageQueueRunning() const;
    void SetMessageQueueRunning(bool running);

    // Receives, delivers what the queue holds (when it runs), checks the phase time-out and sends.
    void Service();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::realtime
