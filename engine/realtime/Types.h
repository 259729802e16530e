#pragma once
// What the room service's client speaks in: the protocol's typed values and tables, its states and
// the causes of a disconnect.
#include <cstdint>
#include <string>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "protocol/rooms/ErrorCodes.h"
#include "protocol/rooms/Messages.h"
#include "protocol/rooms/Value.h"

namespace engine::realtime {

using Value = protocol::rooms::Value;
using Values = protocol::rooms::Values;
using Properties = protocol::rooms::Properties;
using ErrorCode = protocol::rooms::ErrorCode;
using RpcTarget = protocol::rooms::RpcTarget;

inline protocol::rooms::Float3 ToWire(const Vector3& v) {
    return {v.x, v.y, v.z};
}
inline protocol::rooms::Float4 ToWire(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Vector3 FromWire(const protocol::rooms::Float3& v) {
    return {v.x, v.y, v.z};
}
inline Quaternion FromWire(const protocol::rooms::Float4& q) {
    return {q.x, q.y, q.z, q.w};
}

// The client's state machine. One connection to a region's server serves its lobby and its rooms.
enum class ClientState {
    PeerCreated,               // made, never connected
    ConnectingToRegionLookup,  // measuring the round trip to every region's server
    ConnectingToLobbyServer,   // connecting to the chosen region's server and saying who it is
    ConnectedToLobbyServer,    // connected, outside the lobby and any room
    JoiningLobby,
    JoinedLobby,
    Joining,  // asked to create or join a room
    Joined,   // in a room
    Leaving,  // asked to leave the room
    Disconnecting,
    Disconnected,
};

enum class DisconnectCause {
    None,
    DisconnectByClientLogic,  // the client asked to disconnect
    DisconnectByServerLogic,  // the server closed the connection
    ServerTimeout,            // the connection was lost
    ClientTimeout,            // a connect or phase lasted longer than the time-out setting
    InvalidRegion,            // the region is not in the settings' list, or no region answered
    ExceptionOnConnect,       // the address did not resolve, or the transport could not start
    InvalidApplication,       // the server does not serve this application id
    GameVersionMismatch,      // the server does not serve this game version
    ProtocolMismatch,
    ServerFull,
};

const char* ToString(ClientState state);
const char* ToString(DisconnectCause cause);

}  // namespace engine::realtime
