/*
 * Runs the room server on ENet: a pass of Service takes network events, decodes packets and hands
 * each message to the On overload of its type, which changes sessions and rooms and queues the
 * answers. A client has to be greeted through Hello before it can use the lobby or a room. Lobby
 * news is not sent at once but gathered as dirty flags and removed names, then flushed at the end
 * of the pass. Sessions and rooms point at each other without owning, so a session leaves its room
 * and lobby before it is destroyed. Apart from the atomic counters and the stop flag, the state
 * has no lock and belongs to the thread that runs Service.
 */
#include "rooms/RoomServer.h"

#include <enet/enet.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <unordered_map>

#include "protocol/rooms/ErrorCodes.h"
#include "protocol/rooms/Messages.h"
#include "protocol/rooms/Utf8.h"
#include "rooms/Room.h"

namespace rooms {
namespace pr = protocol::rooms;
using pr::ErrorCode;

// One connection.
struct Session {
    ENetPeer* peer = nullptr;
    std::string address;
    double connectedAt = 0;
    // Set by an accepted Hello; before that, only Hello and Ping are acted on.
    bool greeted = false;
    // Set by Refuse; packets that still arrive while the connection winds down are counted but not
    // acted on.
    bool closing = false;
    // Key into Impl::partitions, empty until Hello is accepted.
    std::string partition;
    std::string nickName;
    std::string userId;
    bool inLobby = false;
    // Not owned; null outside a room. It is set and cleared together with actor, and while it is
    // set the room has a member of that number.
    Room* room = nullptr;
    std::int32_t actor = 0;
    std::uint64_t dropped = 0;
};

namespace {
// Rooms and lobby of one application id and game version.
struct Partition {
    // Rooms are held by pointer, so the addresses in Session::room stay good while other rooms
    // come and go.
    std::map<std::string, std::unique_ptr<Room>> rooms;
    // Holds exactly the sessions whose inLobby is set; JoinLobby and LeaveLobby change the two
    // together.
    std::vector<Session*> lobby;
    // Listed rooms that are gone since the last lobby update.
    std::vector<std::string> removed;
};

std::string AddressText(const ENetAddress& address) {
    char ip[64] = {};
    if (enet_address_get_host_ip(&address, ip, sizeof ip) != 0) return "?";
    return std::string(ip) + ":" + std::to_string(address.port);
}

// "10", "2.5": seconds as a person writes them.
std::string Seconds(double value) {
    std::ostringstream text;
    // Default stream formatting drops trailing zeros, where std::to_string would give "10.000000".
    text << value;
    return text.str();
}

bool Contains(const std::vector<std::string>& list, const std::string& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// The disconnect code of connections the server closes (a refusal, a silent connection, shutdown).
constexpr enet_uint32 kClosedByServer = 1;

// Log lines about one connection's dropped packets: the first few, then every ten thousandth.
bool WorthLogging(std::uint64_t count) {
    return count <= 5 || count % 10000 == 0;
}
}  // namespace

struct RoomServer::Impl {
    Options options;
    ENetHost* host = nullptr;
    std::uint16_t port = 0;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    std::unordered_map<ENetPeer*, std::unique_ptr<Session>> sessions;
    std::map<std::string, Partition> partitions;
    double lastHelloCheck = 0;

    // The counters are atomic because stats() may read them while the loop's thread is writing.
    std::atomic<std::uint64_t> packets{0};
    std::atomic<std::uint64_t> dropped{0};
    std::atomic<std::size_t> connectionCount{0};
    std::atomic<std::size_t> roomCount{0};
    std::thread thread;
    std::atomic<bool> stopping{false};

    double Now() const {
        // A clock from the options replaces the steady one, and then every time in the server
        // follows it: the timeouts, the chat allowance and the server times sent to clients.
        if (options.clock) return options.clock();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    void Log(const std::string& line) const {
        const std::string text = "curbside-rooms [" + options.region + "]: " + line;
        if (options.log)
            options.log(text);
        else
            std::cerr << text << std::endl;
    }

    // ---- Sending

    void SendBytes(const std::vector<ENetPeer*>& peers, const pr::Packet& bytes, std::uint8_t channel,
                   std::uint32_t flags) {
        if (peers.empty()) return;
        ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), flags);
        if (!packet) return;
        // All receivers share one packet, and ENet counts a reference for each queue that takes
        // it. If no send succeeded the count is still 0 and nobody else would free the packet, so
        // it is destroyed here.
        for (ENetPeer* peer : peers) enet_peer_send(peer, channel, packet);
        if (packet->referenceCount == 0) enet_packet_destroy(packet);
    }

    template <typename M>
    std::optional<pr::Packet> Write(const M& message) {
        std::string error;
        // A message that cannot be encoded is logged and not sent; the callers go on as if it had
        // been.
        auto packet = pr::Encode(message, &error);
        if (!packet)
            Log(std::string("cannot write ") + pr::ServerTypeName(static_cast<std::uint8_t>(M::kType)) +
                ": " + error);
        return packet;
    }

    template <typename M>
    void Send(Session& session, const M& message) {
        if (auto packet = Write(message))
            SendBytes({session.peer}, *packet, pr::kReliableChannel, ENET_PACKET_FLAG_RELIABLE);
    }

    // To every member of the room but `except` (0: everyone).
    template <typename M>
    void Broadcast(const Room& room, const M& message, std::int32_t except = 0) {
        auto packet = Write(message);
        if (!packet) return;
        SendBytes(Peers(room, except), *packet, pr::kReliableChannel, ENET_PACKET_FLAG_RELIABLE);
    }

    static std::vector<ENetPeer*> Peers(const Room& room, std::int32_t except) {
        std::vector<ENetPeer*> peers;
        peers.reserve(room.members().size());
        for (const auto& m : room.members())
            if (m.actor != except) peers.push_back(m.session->peer);
        return peers;
    }

    // Counts a dropped packet; the reason (a text, or what makes one) is written only when logged.
    template <typename Reason>
    void Drop(Session& session, Reason&& reason) {
        ++dropped;
        // The session's own count decides about logging, so one noisy connection does not use up
        // the log lines of another.
        ++session.dropped;
        if (!WorthLogging(session.dropped)) return;
        std::string text;
        // A callable reason runs only past the test above, which spares building a text for each
        // packet of a flood.
        if constexpr (std::is_invocable_v<Reason>)
            text = reason();
        else
            text = reason;
        Log("dropped a packet from " + session.address + " (" + std::to_string(session.dropped) +
            " so far): " + text);
    }

    void Refuse(Session& session, ErrorCode code, const std::string& message) {
        Log("refused " + session.address + ": " + message);
        pr::Refused refused;
        refused.code = pr::Code(code);
        refused.message = message;
        Send(session, refused);
        session.closing = true;
        // The "later" form lets ENet deliver what is already queued, so that the Refused message
        // goes out before the connection ends.
        enet_peer_disconnect_later(session.peer, kClosedByServer);
    }

    void Fail(Session& session, pr::Operation operation, ErrorCode code, const std::string& message) {
        // Unlike Refuse, this leaves the connection and the session as they are, and the client
        // may try again.
        pr::OperationFailed failed;
        failed.operation = static_cast<std::uint8_t>(operation);
        failed.code = pr::Code(code);
        failed.message = message;
        Send(session, failed);
    }

    // ---- Connections

    void OnConnect(ENetPeer* peer) {
        auto session = std::make_unique<Session>();
        session->peer = peer;
        session->address = AddressText(peer->address);
        session->connectedAt = Now();
        // Lets Handle reach the session straight from the event; the map below remains the owner.
        peer->data = session.get();
        sessions[peer] = std::move(session);
        connectionCount = sessions.size();
    }

    void OnDisconnect(ENetPeer* peer) {
        auto it = sessions.find(peer);
        // A peer whose session is already gone is ignored, so a repeated call does no harm.
        if (it == sessions.end()) return;
        Session& session = *it->second;
        // The room's members and the lobby list hold bare pointers to this session, so both must
        // let go of it before the erase below. No LeftRoom is sent, as the connection is ending.
        if (session.room) LeaveCurrentRoom(session, false);
        LeaveLobby(session);
        peer->data = nullptr;
        sessions.erase(it);
        connectionCount = sessions.size();
    }

    void CheckHelloTimeouts() {
        const double now = Now();
        // Looks at the sessions at most once a second, so a silent connection may outlast its
        // limit by about that much.
        if (now - lastHelloCheck < 1.0) return;
        lastHelloCheck = now;
        // Gathered first and closed afterwards, because OnDisconnect erases from the map this loop
        // walks.
        std::vector<ENetPeer*> late;
        for (auto& [peer, session] : sessions)
            if (!session->greeted && now - session->connectedAt > options.helloTimeoutSeconds)
                late.push_back(peer);
        for (ENetPeer* peer : late) {
            // Logged before OnDisconnect, which destroys the session that holds the address.
            Log("closed " + sessions[peer]->address + ": no Hello within " +
                Seconds(options.helloTimeoutSeconds) + " s");
            OnDisconnect(peer);
            // ENet raises no disconnect event for this call, which is why OnDisconnect is called
            // by hand above.
            enet_peer_disconnect_now(peer, kClosedByServer);
        }
    }

    // ---- Packets

    void OnReceive(Session& session, const ENetPacket& packet) {
        ++packets;
        if (session.closing) return;
        const std::span<const std::uint8_t> bytes(packet.data, packet.dataLength);
        // Streams leave here by a path of their own and are not decoded into a message like the
        // rest; OnStream therefore repeats the greeting test itself.
        if (!bytes.empty() && bytes[0] == static_cast<std::uint8_t>(pr::ClientType::Stream))
            return OnStream(session, bytes);
        auto decoded = pr::DecodeClient(bytes);
        if (!decoded.message)
            return Drop(session, [&] {
                return std::string(bytes.empty() ? "empty" : pr::ClientTypeName(bytes[0])) + ": " +
                       decoded.error();
            });
        std::visit(
            [&](auto& message) {
                using M = std::decay_t<decltype(message)>;
                // Decided at compile time for each message type: whatever is not named here needs
                // a greeting first, a newly added type included.
                if constexpr (!std::is_same_v<M, pr::Hello> && !std::is_same_v<M, pr::Ping>) {
                    if (!session.greeted)
                        return Drop(session,
                                    std::string(pr::ClientTypeName(static_cast<std::uint8_t>(M::kType))) +
                                        " before Hello");
                }
                On(session, message);
            },
            *decoded.message);
    }

    void On(Session& session, const pr::Hello& hello) {
        if (session.greeted) return Drop(session, "a second Hello");
        if (hello.protocolVersion != pr::kProtocolVersion)
            return Refuse(session, ErrorCode::ProtocolMismatch,
                          "protocol version " + std::to_string(hello.protocolVersion) +
                              ", this server speaks " + std::to_string(pr::kProtocolVersion));
        if (!Contains(options.appIds, hello.appId))
            return Refuse(session, ErrorCode::InvalidApplication, "unknown application id");
        if (!Contains(options.gameVersions, hello.gameVersion))
            return Refuse(session, ErrorCode::GameVersionMismatch,
                          "game version " + hello.gameVersion + " is not served");
        // Reached only when the protocol version, application id and game version have all been
        // accepted; a refused session stays ungreeted.
        session.greeted = true;
        // Clients meet only when both parts agree: "app" with "1.0" and "app" with "1.1" give two
        // keys, hence separate rooms and lobbies.
        session.partition = hello.appId + "\n" + hello.gameVersion;
        session.nickName = hello.nickName;
        session.userId = hello.userId;
        pr::Welcome welcome;
        welcome.serverTime = Now();
        welcome.region = options.region;
        Send(session, welcome);
    }

    void On(Session& session, const pr::Ping& ping) {
        pr::Pong pong;
        pong.clientTime = ping.clientTime;
        pong.serverTime = Now();
        Send(session, pong);
    }

    void On(Session& session, const pr::JoinLobby&) {
        if (session.room) return Drop(session, "JoinLobby while in a room");
        Partition& partition = partitions[session.partition];
        // A repeated JoinLobby does not enter the session twice, which would send it every update
        // twice, but it does get the whole list again.
        if (!session.inLobby) {
            session.inLobby = true;
            partition.lobby.push_back(&session);
        }
        Send(session, pr::JoinedLobby{});
        SendWholeList(session, partition);
    }

    void On(Session& session, const pr::CreateRoom& request) {
        if (session.room)
            return Fail(session, pr::Operation::CreateRoom, ErrorCode::InvalidOperation, "already in a room");
        // A name that is not valid UTF-8 has no length; it counts as 0 here and is refused like an
        // empty one.
        const auto length = pr::Utf8Length(request.name).value_or(0);
        if (length == 0 || length > pr::kMaxRoomNameCharacters)
            return Fail(session, pr::Operation::CreateRoom, ErrorCode::InvalidArguments,
                        "a room name has 1 to " + std::to_string(pr::kMaxRoomNameCharacters) + " characters");
        // A request for 0 players passes this test, and Room's constructor turns it into
        // kMaxPlayersPerRoom.
        if (request.maxPlayers > pr::kMaxPlayersPerRoom)
            return Fail(session, pr::Operation::CreateRoom, ErrorCode::InvalidArguments,
                        "a room holds at most " + std::to_string(pr::kMaxPlayersPerRoom) + " players");
        if (!Room::PropertiesFit(request.properties, request.lobbyKeys) ||
            !PlayerPropertiesFit(request.playerProperties))
            return Fail(session, pr::Operation::CreateRoom, ErrorCode::InvalidArguments,
                        "properties too large");
        Partition& partition = partitions[session.partition];
        if (partition.rooms.count(request.name))
            return Fail(session, pr::Operation::CreateRoom, ErrorCode::RoomNameInUse,
                        "A game with this name exists already");
        auto room = std::make_unique<Room>(request, session.partition);
        // Taken before the pointer moves into the map; the move hands over ownership and leaves
        // the room where it is.
        Room& created = *room;
        partition.rooms.emplace(request.name, std::move(room));
        std::erase(partition.removed, request.name);
        roomCount = CountRooms();
        // The creator is the first to enter and gets actor number 1, which makes it the master.
        Enter(session, created, request.playerProperties, true);
    }

    void On(Session& session, const pr::JoinRoom& request) {
        if (session.room)
            return Fail(session, pr::Operation::JoinRoom, ErrorCode::InvalidOperation, "already in a room");
        Partition& partition = partitions[session.partition];
        auto it = partition.rooms.find(request.name);
        if (it == partition.rooms.end())
            return Fail(session, pr::Operation::JoinRoom, ErrorCode::RoomNotFound, "Game does not exist");
        Room& room = *it->second;
        if (!room.isOpen())
            return Fail(session, pr::Operation::JoinRoom, ErrorCode::RoomClosed, "Game closed");
        if (room.full()) return Fail(session, pr::Operation::JoinRoom, ErrorCode::RoomFull, "Game full");
        if (!room.PasswordMatches(request.password))
            return Fail(session, pr::Operation::JoinRoom, ErrorCode::WrongPassword, "Wrong password");
        if (!PlayerPropertiesFit(request.playerProperties))
            return Fail(session, pr::Operation::JoinRoom, ErrorCode::InvalidArguments,
                        "properties too large");
        Enter(session, room, request.playerProperties, false);
    }

    void Enter(Session& session, Room& room, const pr::Properties& playerProperties, bool created) {
        // A session is in the lobby or in a room, not both, so list updates stop here.
        LeaveLobby(session);
        Member& member = room.Add(&session, session.nickName, playerProperties);
        session.room = &room;
        session.actor = member.actor;
        // The newcomer hears of the room and its players first and of the cached objects last. All
        // of it travels on one reliable channel, which keeps the order, so an object does not
        // arrive before its owner is known.
        Send(session, room.Joined(member.actor, created));
        pr::PlayerJoined joined;
        joined.player = {member.actor, member.nickName, member.properties};
        // The newcomer is left out because it already finds itself among the players in
        // JoinedRoom.
        Broadcast(room, joined, member.actor);
        for (const auto& instantiation : room.instantiations()) Send(session, instantiation);
    }

    void On(Session& session, const pr::LeaveRoom&) {
        if (!session.room) return Drop(session, "LeaveRoom outside a room");
        LeaveCurrentRoom(session, true);
    }

    void LeaveCurrentRoom(Session& session, bool answer) {
        // The session must be in a room; both callers test that first.
        Room& room = *session.room;
        // Kept because session.actor is cleared before PlayerLeft is written.
        const std::int32_t actor = session.actor;
        room.Remove(actor);
        session.room = nullptr;
        session.actor = 0;
        if (room.empty()) {
            Partition& partition = partitions[room.partition()];
            // A copy, since room.name() refers into the room that the erase destroys while the
            // name is still in use as its key.
            const std::string name = room.name();
            // Lobby clients need a removal only for a room they were told of; one that came and
            // went between two flushes is not mentioned.
            if (room.listed) partition.removed.push_back(name);
            partition.rooms.erase(name);  // destroys the room
            roomCount = CountRooms();
        } else {
            // The master is read after the removal: when actor 1 leaves a room of 1, 2 and 3, the
            // others are told that 2 is the master now.
            Broadcast(room, pr::PlayerLeft{actor, room.master()});
        }
        if (answer) Send(session, pr::LeftRoom{});
    }

    void LeaveLobby(Session& session) {
        if (!session.inLobby) return;
        session.inLobby = false;
        std::erase(partitions[session.partition].lobby, &session);
    }

    void On(Session& session, const pr::SetRoomProperties& change) {
        Room* room = session.room;
        if (!room) return Drop(session, "SetRoomProperties outside a room");
        // The master is worked out from the current members, so this right passes on by itself
        // when the master leaves.
        if (room->master() != session.actor)
            return Drop(session, "SetRoomProperties by a client that is not the master");
        bool lobbyChanged = false;
        if (!room->Change(change, lobbyChanged)) return Drop(session, "room properties past their bounds");
        // Goes to the sender as well, and carries the requested changes rather than the full set
        // of properties.
        Broadcast(*room, pr::RoomPropertiesChanged{change.isOpen, change.isVisible, change.changes});
    }

    void On(Session& session, const pr::SetPlayerProperties& change) {
        Room* room = session.room;
        if (!room) return Drop(session, "SetPlayerProperties outside a room");
        Member* member = room->Find(session.actor);
        // With clearAll the changes start from nothing instead of the present properties. Either
        // way they are made on a copy, and a result past the bounds leaves the member as it was.
        pr::Properties next = change.clearAll ? pr::Properties{} : member->properties;
        pr::ApplyChanges(next, change.changes);
        if (!PlayerPropertiesFit(next)) return Drop(session, "player properties past their bounds");
        member->properties = std::move(next);
        Broadcast(*room, pr::PlayerPropertiesChanged{session.actor, change.clearAll, change.changes});
    }

    void On(Session& session, const pr::Instantiate& request) {
        Room* room = session.room;
        if (!room) return Drop(session, "Instantiate outside a room");
        if (request.path.empty()) return Drop(session, "Instantiate without a resource path");
        pr::Instantiated instantiated;
        instantiated.viewId = request.viewId;
        // The owner comes from the session, not from the request, and AddView then holds the view
        // id against it.
        instantiated.owner = session.actor;
        instantiated.path = request.path;
        instantiated.position = request.position;
        instantiated.rotation = request.rotation;
        instantiated.group = request.group;
        instantiated.serverTime = Now();
        if (!room->AddView(instantiated))
            return Drop(session, [&] {
                return "Instantiate of view " + std::to_string(request.viewId) + ", not free for actor " +
                       std::to_string(session.actor);
            });
        // The sender is left out; players who join later get the same message from the room's
        // cache.
        Broadcast(*room, instantiated, session.actor);
    }

    void On(Session& session, const pr::Rpc& call) {
        Room* room = session.room;
        if (!room) return Drop(session, "Rpc outside a room");
        // An unknown view has owner 0 and actor numbers start at 1, so a call on a view that does
        // not exist fails this test too.
        if (room->ViewOwner(call.viewId) != session.actor)
            return Drop(session,
                        "a call on view " + std::to_string(call.viewId) + " that is not the sender's");
        // The target arrives as a plain number, so values past the last one handled are turned
        // away before the cast below.
        if (call.target > static_cast<std::uint8_t>(pr::RpcTarget::MasterClient))
            return Drop(session, "a call to target " + std::to_string(call.target));
        if (call.method == options.chat.callName) {
            // The form is tested before the allowance, so a malformed line is dropped without
            // costing the player a token.
            if (auto why = CheckChatLine(options.chat, call.args); !why.empty())
                return Drop(session, std::move(why));
            if (!room->Find(session.actor)->chat.Take(options.chat, Now()))
                return Drop(session, "a chat line past the player's allowance");
        }
        // The sender and the time are filled in by the server, so receivers need not rely on the
        // caller for either.
        pr::RpcCall relayed{call.viewId, session.actor, Now(), call.method, call.args};
        switch (static_cast<pr::RpcTarget>(call.target)) {
            case pr::RpcTarget::All:
                Broadcast(*room, relayed);
                break;
            case pr::RpcTarget::Others:
                Broadcast(*room, relayed, session.actor);
                break;
            case pr::RpcTarget::MasterClient:
                // The master may be the caller itself, which then gets its own call back.
                if (Member* master = room->Find(room->master())) Send(*master->session, relayed);
                break;
        }
    }

    // Still has to exist, because std::visit needs an overload for every type the decoder can
    // yield.
    void On(Session&, const pr::Stream&) {}  // streams take OnStream's path

    void OnStream(Session& session, std::span<const std::uint8_t> bytes) {
        if (!session.greeted) return Drop(session, "Stream before Hello");
        auto checked = pr::CheckStream(bytes);
        if (!checked.message) return Drop(session, [&] { return "Stream: " + checked.error(); });
        Room* room = session.room;
        if (!room) return Drop(session, "Stream outside a room");
        if (room->ViewOwner(checked.message->viewId) != session.actor)
            return Drop(session, [&] {
                return "a stream of view " + std::to_string(checked.message->viewId) +
                       " that is not the sender's";
            });
        // Flags of 0 make ENet send unreliably but in sequence: a lost update is not repeated and
        // one overtaken by a newer one is discarded. The separate channel keeps streams from
        // waiting behind reliable messages.
        SendBytes(
            Peers(*room, session.actor),
            pr::EncodeStreamData(checked.message->viewId, session.actor, Now(), checked.message->values),
            pr::kStreamChannel, 0);
    }

    static bool PlayerPropertiesFit(const pr::Properties& properties) {
        return pr::EncodedSize(properties) <= pr::kMaxPropertiesBytes;
    }

    std::size_t CountRooms() const {
        // Counted afresh over all partitions whenever a room is created or destroyed, so the
        // figure cannot drift.
        std::size_t count = 0;
        for (const auto& [key, partition] : partitions) count += partition.rooms.size();
        return count;
    }

    // ---- The lobby

    void SendList(const std::vector<Session*>& to, std::vector<pr::RoomEntry> entries, bool whole) {
        std::vector<ENetPeer*> peers;
        for (Session* s : to) peers.push_back(s->peer);
        std::size_t next = 0;
        // Runs at least once, so a client that joins an empty lobby still gets a whole list with
        // no rooms. Only the first part is marked whole; the parts after it add to it. If the
        // bound were 100, then 250 entries would go as 100, 100 and 50.
        do {
            pr::RoomList list;
            list.whole = whole && next == 0;
            const std::size_t end = std::min(entries.size(), next + pr::kMaxRoomListEntries);
            // The entries are moved out, which is why the function takes them by value; next only
            // advances, so none is read again.
            list.rooms.assign(std::make_move_iterator(entries.begin() + static_cast<std::ptrdiff_t>(next)),
                              std::make_move_iterator(entries.begin() + static_cast<std::ptrdiff_t>(end)));
            next = end;
            if (auto packet = Write(list))
                SendBytes(peers, *packet, pr::kReliableChannel, ENET_PACKET_FLAG_RELIABLE);
        } while (next < entries.size());
    }

    void SendWholeList(Session& session, Partition& partition) {
        std::vector<pr::RoomEntry> entries;
        // Leaves dirty and listed alone, since they track what the lobby as a whole was told; the
        // newcomer may therefore get an entry again with the next flush.
        for (auto& [name, room] : partition.rooms)
            if (room->Listable()) entries.push_back(room->Entry());
        SendList({&session}, std::move(entries), true);
    }

    void FlushLobbyUpdates() {
        for (auto& [key, partition] : partitions) {
            std::vector<pr::RoomEntry> entries;
            // Rooms that are gone have no Entry to build from, so a bare entry with the name and
            // the removal mark stands for them.
            for (auto& name : partition.removed) {
                pr::RoomEntry gone;
                gone.name = std::move(name);
                gone.removedFromList = true;
                entries.push_back(std::move(gone));
            }
            partition.removed.clear();
            for (auto& [name, room] : partition.rooms) {
                if (!room->dirty) continue;
                // Cleared even when the lobby is empty; whoever joins it later starts from a whole
                // list and has missed nothing.
                room->dirty = false;
                // A room that is not listable and was not listed is unknown to the lobby. One that
                // was listed goes on, and its Entry then carries the removal.
                if (!room->Listable() && !room->listed) continue;
                entries.push_back(room->Entry());
                room->listed = room->Listable();
            }
            if (!entries.empty() && !partition.lobby.empty())
                SendList(partition.lobby, std::move(entries), false);
        }
    }

    // ---- The loop

    void Handle(ENetEvent& event) {
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT:
                OnConnect(event.peer);
                break;
            case ENET_EVENT_TYPE_DISCONNECT:
                OnDisconnect(event.peer);
                break;
            case ENET_EVENT_TYPE_RECEIVE:
                // The pointer is null once OnDisconnect has run; the packet is then destroyed
                // unread.
                if (auto* session = static_cast<Session*>(event.peer->data))
                    OnReceive(*session, *event.packet);
                // A received packet belongs to the program, so it is freed whether or not it was
                // handled. The bytes that OnReceive and OnStream look at live only until here.
                enet_packet_destroy(event.packet);
                break;
            case ENET_EVENT_TYPE_NONE:
                break;
        }
    }

    void Service(int timeoutMs) {
        ENetEvent event;
        // Only this first call waits, and those in the loop take what is already there. A negative
        // timeout counts as 0, as it would otherwise turn into a huge unsigned wait.
        int result = enet_host_service(host, &event, static_cast<enet_uint32>(std::max(0, timeoutMs)));
        // Bounded, so that one flood cannot keep the lobby updates back for ever.
        for (int budget = 1 << 16; result > 0 && budget > 0; --budget) {
            Handle(event);
            result = enet_host_service(host, &event, 0);
        }
        if (result < 0) Log("the network service failed");
        // Comes after the events, so several changes to a room within one pass reach the lobby as
        // one entry.
        FlushLobbyUpdates();
        CheckHelloTimeouts();
        // Sends what the handlers and the two steps above have queued now, rather than at the next
        // pass.
        enet_host_flush(host);
    }
};

RoomServer::RoomServer(Options options) : impl_(std::make_unique<Impl>()) {
    impl_->options = std::move(options);
    if (enet_initialize() != 0) throw std::runtime_error("curbside-rooms: ENet cannot start");
    ENetAddress address{};
    if (impl_->options.host.empty() || impl_->options.host == "0.0.0.0") {
        address.host = ENET_HOST_ANY;
    } else if (enet_address_set_host(&address, impl_->options.host.c_str()) != 0) {
        throw std::runtime_error("curbside-rooms: cannot resolve " + impl_->options.host);
    }
    address.port = impl_->options.port;
    // ENet needs a peer count within its own range, so 0 becomes 1 and too large a number becomes
    // its maximum.
    const std::size_t peers =
        std::clamp<std::size_t>(impl_->options.maxPeers, 1, ENET_PROTOCOL_MAXIMUM_PEER_ID);
    // The two zeros set no limit on incoming or outgoing bandwidth.
    impl_->host = enet_host_create(&address, peers, pr::kChannelCount, 0, 0);
    if (!impl_->host)
        throw std::runtime_error("curbside-rooms: cannot listen on " + impl_->options.host + ":" +
                                 std::to_string(impl_->options.port));
    // ENet itself turns away larger packets before they reach OnReceive, and the next line bounds
    // what one peer may have waiting for delivery to four packets of full size.
    impl_->host->maximumPacketSize = pr::kMaxClientPacketBytes;
    impl_->host->maximumWaitingData = 4 * pr::kMaxClientPacketBytes;
    ENetAddress bound{};
    // Asks the socket for its real port, because a configured port of 0 lets the system choose
    // one.
    enet_socket_get_address(impl_->host->socket, &bound);
    impl_->port = bound.port;
}

RoomServer::~RoomServer() {
    // The loop's thread has to end first, as it uses the host and the sessions touched below; the
    // host goes last, since the disconnects still send through it.
    Stop();
    for (auto& [peer, session] : impl_->sessions) enet_peer_disconnect_now(peer, kClosedByServer);
    enet_host_destroy(impl_->host);
}

std::uint16_t RoomServer::port() const {
    return impl_->port;
}
const std::string& RoomServer::region() const {
    return impl_->options.region;
}

void RoomServer::Service(int timeoutMs) {
    // For callers that run the loop themselves; it must not be mixed with Start, whose thread
    // would work on the same unlocked state.
    impl_->Service(timeoutMs);
}

void RoomServer::Start() {
    // A second Start while the thread exists does nothing.
    if (impl_->thread.joinable()) return;
    // Reset so that the server can be started again after a Stop.
    impl_->stopping = false;
    // A pass waits at most 10 ms for its first event, so the flag is seen soon even on a quiet
    // network.
    impl_->thread = std::thread([this] {
        while (!impl_->stopping) impl_->Service(10);
    });
}

void RoomServer::Stop() {
    impl_->stopping = true;
    // Without a started thread there is nothing to wait for. Not to be called from the loop's own
    // thread, such as from the log or clock callback, because a thread cannot join itself.
    if (impl_->thread.joinable()) impl_->thread.join();
}

RoomServer::Stats RoomServer::stats() const {
    // The four values are read one after another, so together they may not describe a single
    // moment.
    return {impl_->packets.load(), impl_->dropped.load(), impl_->connectionCount.load(),
            impl_->roomCount.load()};
}

}  // namespace rooms
