#pragma once
// The room service's messages. A packet is one message: a type byte and the message's fields in
// the order its Fields lists them. Decoding is total: a packet that is short, long (bytes left after
// the last field), of an unknown type, or with a field past its bounds gives no message and a reason.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "protocol/rooms/Limits.h"
#include "protocol/rooms/Value.h"
#include "protocol/rooms/Wire.h"

namespace protocol::rooms {

// ---- Client to server

enum class ClientType : std::uint8_t {
    Hello = 1,
    Ping = 2,
    JoinLobby = 3,
    CreateRoom = 4,
    JoinRoom = 5,
    LeaveRoom = 6,
    SetRoomProperties = 7,
    SetPlayerProperties = 8,
    Instantiate = 9,
    Rpc = 10,
    Stream = 11,
};

// The first message of a connection: who speaks, for which application and game version.
struct Hello {
    static constexpr ClientType kType = ClientType::Hello;
    std::uint16_t protocolVersion = kProtocolVersion;
    std::string appId;
    std::string gameVersion;
    std::string nickName;
    std::string userId;
    template <typename IO, typename M>
    static void Fields(IO& io, M& m) {
        io.U16(m.protocolVersion);
        io.Text(m.appId, kMaxIdBytes);
        io.Text(m.gameVersion, kMaxIdBytes);
        io.Text(m.nickName, kMaxNickNameBytes);
        io.Text(m.userId, kMaxNickNameBytes);
    }
};

// Answered with a Pong; measures the round trip and the server's clock.
struct Ping {
    static constexpr ClientType kType = ClientType::Ping;
    double clientTime = 0;
    template <typename IO, typename M>
    static void Fields(IO& io, M& m) {
        io.Time(m.clientTime);
    }
};

struct JoinLobby {
    static constexpr ClientType kType = ClientType::JoinLobby;
    template <typename IO, typename M>
    static void Fields(IO&, M&) {}
};

struct CreateRoom {
    static constexpr ClientType kType = ClientType::CreateRoom;
    std::string name;
    // 0 stands for the largest room the service makes.
    std::uint8_t maxPlayers = 0;
    bool isOpen = true;
    bool isVisible = true;
    Properties properties;
    // The property keys that lobby clients see in the room list.
    std::vector<std::string> lobbyKeys;
    // Empty: anyone may join. Checked by the server, never shown to anyone.
    std::string password;
    // The creator's own player properties.
    Properties playerProperties;
    template <typename IO, typename M>
    static void Fields(IO& io, M& m) {
        io.Text(m.name, kMaxRoomNameBytes);
        io.U8(m.maxPlayers);
        io.Bool(m.isOpen);
        io.Bool(m.isVisible);
        io.Props(m.properties);
        io.TextList(m.lobbyKeys, kMaxLobbyKeys, kMaxPropertyKeyBytes);
        io.Text(m.password, kMaxPasswordBytes);
        io.Props(m.playerProperties);
    }
};

struct JoinRoom {
    static constexpr ClientType kType = ClientType::JoinRoom;
    std::string name;
    std::string password;
    Properties playerProperties;
    template <typename IO, typename M>
    static void Fields(IO& io, M& m) {
        io.Text(m.name, kMaxRoomNameBytes);
        io.Text(m.password, kMaxPasswordBytes);
        io.Props(m.playerProperties);
    }
};

struct LeaveRoom {
    static constexpr ClientType kType = ClientType::LeaveRoom;
    template <typename IO, typename M>
    static void Fields(IO&, M&) {}
};

// Changes of the room's properties (a none value removes a key), openness and visibility; the
// master client's to make.
struct SetRoomProperties {
    static constexpr ClientType kType = ClientType::SetRoomProperties;
    std::optional<bool> isOpen;
    std::optional<bool> isVisible;
    Properties changes;
    template <typename IO, typename M>
    static void Fields(IO& io, M& m) {
        io.OptionalBool(m.isOpen);
        io.OptionalBool(m.isVisible);
        io.Props(m.changes);
    }
};

// Changes of the sender's own player properties; clearAll first removes every one.
struct SetPlayerProperties {
    static constexpr ClientType kType = ClientType::SetPlayerProperties;
    bool clearAll = false;
    Properties changes;
    template <typename IO, typename M>
    static void Fields(IO& io, M& m) {
        io.Bool(m.clearAll);
        io.Props(m.changes);
    }
};

// A networked object the sender made from a resource path; the view id is the sender's own.
struct Instantiate {
    static constexpr ClientType kType = ClientType::Instantiate;
    std::uint32_t viewId = 0;
    std::string path;
    Float3 position;
    Float4 rotation;
    std::uint8_t group = 0;
    template <typename IO, typename M>
    static void Fields(IO& io, M& m) {
        io.U32(m.viewId);
        io.Text(m.path, kMaxResourcePathBytes);
        io.Float3(m.position);
        io.Float4(m.rotation);
        io.U8(m.group);
    }
};

enum class RpcTarget : std::uint8_t { All = 0, Others = 1, MasterClient = 2 };

// A remote call on one of the sender's views.
struct Rpc {
    static constexpr ClientType kType = ClientType::Rpc;
    std::uint32_t viewId = 0;
    std::uint8_t target = 0;
    std::string method;
    Values args;
    template <typename IO, typename M>
    static void Fields(IO& io, M& m) {
        io.U32(m.viewId);
        io.U8(m.target);
        io.Text(m.method, kMaxMethodNameBytes);
        io.ValueList(m.args, kMaxCallArguments);
    }
};

// The observed state of one of the sender's views, sent unreliably at the send rate.
struct Stream {
    static constexpr ClientType kType = ClientType::Stream;
    std::uint32_t viewId = 0;
    Values values;
    template <typename IO, typename M>
    static void Fields(IO& io, M& m) {
        io.U32(m.viewId);
        io.ValueList(m.values, kMaxStreamValues);
    }
};

using ClientMessage = std::variant<Hello, Ping, JoinLobby, CreateRoom, JoinRoom, LeaveRoom, SetRoomProperties,
                                   SetPlayerProperties, Instantiate, Rpc, Stream>;

// ---- Server to client

enum class ServerType : std::uint8_t {
    Welcome = 64,
    Refused = 65,
    Pong = 66,
    JoinedLobby = 67,
    RoomList = 68,
    OperationFailed = 69,
    JoinedRoom = 70,
    PlayerJoined = 71,
    PlayerLeft = 72,
    RoomPropertiesChanged = 73,
    PlayerPropertiesChanged = 74,
    Instantiated = 75,
    RpcCall = 76,
    StreamData = 77,
    LeftRoom = 78,
};

struct Welcome {
    static constexpr ServerType kType = ServerType::Welcome;
    std::uint16_t protocolVersion = kProtocolVersion;
    double serverTime = 0;
    std::string region;
    template <typename IO, typename M>
    static void Fields(IO& io, M& m) {
        io.U16(m.protocolVersion);
        io.Time(m.serverTime);
        io.Text(m.region, kMaxIdBytes);
    }
};

// The server will not serve this connection (see ErrorCode); it disconnects next.
struct Refused {
    static constexpr ServerType kType = ServerType::Refused;
    std::int16_t code = 0;
    std::string message;
    template <typename IO, typename M>
    static void Fields(IO& io, M& m) {
        io.I16(m.code);
        io.Text(m.message, kMaxMessageBytes);
    }
};

struct Pong {
    static constexpr ServerType kType = ServerType::Pong;
    double clientTime = 0;
    double serverTime = 0;
    template <typename IO, typename M>
    static void Fields(IO& io, M& m) {
        io.Time(m.clientTime);
        io.Time(m.serverTime);
    }
};

struct JoinedLobby {
    static constexpr ServerType kType = ServerType::JoinedLobby;
    template <typename IO, typename M>
    static void Fields(IO&, M&) {}
};

// One room as the lobby sees it; properties hold only the room's lobby keys.
struct RoomEntry {
    std::string name;
    bool isOpen = true;
    bool isVisible = true;
    bool removedFromList = false;
    std::uint8_t playerCount = 0;
    std::uint8_t maxPlayers = 0;
    Properties properties;
    template <typename IO, typename M>
    static void Fields(IO& io, M& m) {
        io.Text(m.name, kMaxRoomNameBytes);
        io.Bool(m.isOpen);
        io.Bool(m.isVisible);
        io.Bool(m.removedFromList);
        io.U8(m.playerCount);
        io.U8(m.maxPlayers);
        io.Props(m.properties);
    }
};

// The whole list (whole = true, first packet after joining the lobby; a long list continues in
// packets with whole = false) or the rooms that changed since the last update.
struct RoomList {
    static constexpr ServerType kType = ServerType::RoomList;
    bool whole = false;
    std::vector<RoomEntry> rooms;
    template <typename IO, typename M>
    static void Fields(IO& io, M& m) {
        io.Bool(m.whole);
        io.List(m.rooms, kMaxRoomListEntries);
    }
};

enum class Operation : std::uint8_t { CreateRoom = 1, JoinRoom = 2 };

struct OperationFailed {
    static constexpr ServerType kType = ServerType::OperationFailed;
    std::uint8_t operation = 0;
    std::int16_t code = 0;
    std::string message;
    template <typename IO, typename M>
    static void Fields(IO& io, M& m) {
        io.U8(m.operation);
        io.I16(m.code);
        io.Text(m.message, kMaxMessageBytes);
    }
};

struct PlayerEntry {
    std::int32_t actor = 0;
    std::string nickName;
    Properties properties;
    template <typename IO, typename M>
    static void Fields(IO& io, M& m) {
        io.I32(m.actor);
        io.Text(m.nickName, kMaxNickNameBytes);
        io.Props(m.properties);
    }
};

// The answer to a created or joined room: the room and everyone in it (the receiver included).
struct JoinedRoom {
    static constexpr ServerType kType = ServerType::JoinedRoom;
    bool created = false;
    std::string name;
    std::uint8_t maxPlayers = 0;
    bool isOpen = true;
    bool isVisible = true;
    bool hasPassword = false;
    Properties properties;
    std::vector<std::string> lobbyKeys;
    std::int32_t localActor = 0;
    std::int32_t masterActor = 0;
    std::vector<PlayerEntry> players;
    template <typename IO, typename M>
    static void Fields(IO& io, M& m) {
        io.Bool(m.created);
        io.Text(m.name, kMaxRoomNameBytes);
        io.U8(m.maxPlayers);
        io.Bool(m.isOpen);
        io.Bool(m.isVisible);
        io.Bool(m.hasPassword);
        io.Props(m.properties);
        io.TextList(m.lobbyKeys, kMaxLobbyKeys, kMaxPropertyKeyBytes);
        io.I32(m.localActor);
        io.I32(m.masterActor);
        io.List(m.players, static_cast<std::size_t>(kMaxPlayersPerRoom));
    }
};

struct PlayerJoined {
    static constexpr ServerType kType = ServerType::PlayerJoined;
    PlayerEntry player;
    template <typename IO, typename M>
    static void Fields(IO& io, M& m) {
        PlayerEntry::Fields(io, m.player);
    }
};

// A player left; masterActor is the master client from now on.
struct PlayerLeft {
    static constexpr ServerType kType = ServerType::PlayerLeft;
    std::int32_t actor = 0;
    std::int32_t masterActor = 0;
    template <typename IO, typename M>
    static void Fields(IO& io, M& m) {
        io.I32(m.actor);
        io.I32(m.masterActor);
    }
};

struct RoomPropertiesChanged {
    static constexpr ServerType kType = ServerType::RoomPropertiesChanged;
    std::optional<bool> isOpen;
    std::optional<bool> isVisible;
    Properties changes;
    template <typename IO, typename M>
    static void Fields(IO& io, M& m) {
        io.OptionalBool(m.isOpen);
        io.OptionalBool(m.isVisible);
        io.Props(m.changes);
    }
};

struct PlayerPropertiesChanged {
    static constexpr ServerType kType = ServerType::PlayerPropertiesChanged;
    std::int32_t actor = 0;
    bool clearAll = false;
    Properties changes;
    template <typename IO, typename M>
    static void Fields(IO& io, M& m) {
        io.I32(m.actor);
        io.Bool(m.clearAll);
        io.Props(m.changes);
    }
};

struct Instantiated {
    static constexpr ServerType kType = ServerType::Instantiated;
    std::uint32_t viewId = 0;
    std::int32_t owner = 0;
    std::string path;
    Float3 position;
    Float4 rotation;
    std::uint8_t group = 0;
    double serverTime = 0;
    template <typename IO, typename M>
    static void Fields(IO& io, M& m) {
        io.U32(m.viewId);
        io.I32(m.owner);
        io.Text(m.path, kMaxResourcePathBytes);
        io.Float3(m.position);
        io.Float4(m.rotation);
        io.U8(m.group);
        io.Time(m.serverTime);
    }
};

// A remote call, stamped by the server with its sender and the server time it was relayed.
struct RpcCall {
    static constexpr ServerType kType = ServerType::RpcCall;
    std::uint32_t viewId = 0;
    std::int32_t sender = 0;
    double serverTime = 0;
    std::string method;
    Values args;
    template <typename IO, typename M>
    static void Fields(IO& io, M& m) {
        io.U32(m.viewId);
        io.I32(m.sender);
        io.Time(m.serverTime);
        io.Text(m.method, kMaxMethodNameBytes);
        io.ValueList(m.args, kMaxCallArguments);
    }
};

// A view's stream packet, stamped like a remote call.
struct StreamData {
    static constexpr ServerType kType = ServerType::StreamData;
    std::uint32_t viewId = 0;
    std::int32_t sender = 0;
    double serverTime = 0;
    Values values;
    template <typename IO, typename M>
    static void Fields(IO& io, M& m) {
        io.U32(m.viewId);
        io.I32(m.sender);
        io.Time(m.serverTime);
        io.ValueList(m.values, kMaxStreamValues);
    }
};

struct LeftRoom {
    static constexpr ServerType kType = ServerType::LeftRoom;
    template <typename IO, typename M>
    static void Fields(IO&, M&) {}
};

using ServerMessage = std::variant<Welcome, Refused, Pong, JoinedLobby, RoomList, OperationFailed, JoinedRoom,
                                   PlayerJoined, PlayerLeft, RoomPropertiesChanged, PlayerPropertiesChanged,
                                   Instantiated, RpcCall, StreamData, LeftRoom>;

// ---- Encoding and decoding

using Packet = std::vector<std::uint8_t>;

template <typename T>
struct Decoded {
    std::optional<T> message;
    // Why there is no message.
    ReadError problem;
    std::string error() const { return problem.Text(); }
};

// The packet of one message; none (and the reason) when a field is past its bounds.
template <typename M>
std::optional<Packet> Encode(const M& message, std::string* error = nullptr) {
    Writer writer;
    writer.U8(static_cast<std::uint8_t>(M::kType));
    M::Fields(writer, message);
    if (!writer.ok()) {
        if (error) *error = writer.error();
        return std::nullopt;
    }
    return std::move(writer.bytes());
}

Decoded<ClientMessage> DecodeClient(std::span<const std::uint8_t> packet);
Decoded<ServerMessage> DecodeServer(std::span<const std::uint8_t> packet);

// The message type's name, for log lines ("CreateRoom"); "unknown" for other bytes.
const char* ClientTypeName(std::uint8_t type);
const char* ServerTypeName(std::uint8_t type);

// The relay's path for streams: checks a Stream packet without building its values, and writes the
// StreamData packet of the same values.
struct StreamView {
    std::uint32_t viewId = 0;
    std::span<const std::uint8_t> values;  // the encoded value list
};
Decoded<StreamView> CheckStream(std::span<const std::uint8_t> packet);
Packet EncodeStreamData(std::uint32_t viewId, std::int32_t sender, double serverTime,
                        std::span<const std::uint8_t> encodedValues);

}  // namespace protocol::rooms
