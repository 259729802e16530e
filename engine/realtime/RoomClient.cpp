/*
 * Runs the client's side of a room server connection over ENet as a state machine that advances
 * when Service() is called. Each call reads the transport, queues what arrived and hands the queue
 * in order to the On overloads, which check the state, update the room and its players and then
 * tell the callback targets. Pongs and refusals skip the queue and take effect on arrival. A
 * request is sent first and then enters a waiting state with a deadline, so its result comes
 * through a callback and not through the return value. Finish tears an established or pending
 * connection down and reports why.
 */
#include "engine/realtime/RoomClient.h"

#include <enet/enet.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <sstream>

#include "engine/core/Log.h"

namespace engine::realtime {
namespace pr = protocol::rooms;

namespace {
// Round trips averaged for each region. The pings follow one another, each sent after the previous
// answer, so a region needs three full round trips to complete its measurement.
constexpr int kPingsPerRegion = 3;
// How long a best-region search waits for slower regions once one has answered.
constexpr double kRegionLookupGraceSeconds = 2.0;
// How long a disconnect waits for the server's acknowledgement.
constexpr double kDisconnectGraceSeconds = 2.0;
// Counted from the last ping sent. A new one also waits until the previous has been answered.
constexpr double kPingIntervalSeconds = 5.0;
// The server closes connections it refuses or drops with this code.
constexpr enet_uint32 kServerClosedCode = 1;

// Turns the refusal code from the wire into the cause that is kept until the connection closes. A
// code without a case of its own, even one the enum does not name, counts as a disconnect by the
// server.
DisconnectCause CauseOfRefusal(std::int16_t code) {
    switch (static_cast<ErrorCode>(code)) {
        case ErrorCode::InvalidApplication:
            return DisconnectCause::InvalidApplication;
        case ErrorCode::GameVersionMismatch:
            return DisconnectCause::GameVersionMismatch;
        case ErrorCode::ProtocolMismatch:
            return DisconnectCause::ProtocolMismatch;
        case ErrorCode::ServerFull:
            return DisconnectCause::ServerFull;
        default:
            return DisconnectCause::DisconnectByServerLogic;
    }
}

// Whether a player's or a room's properties are within what the service keeps.
bool Fits(const Properties& properties) {
    // Both limits must hold: the number of entries and their encoded size in bytes.
    return properties.size() <= pr::kMaxProperties && pr::EncodedSize(properties) <= pr::kMaxPropertiesBytes;
}

// The table after a change; none when it would outgrow the bounds.
std::optional<Properties> Changed(const Properties& current, const Properties& changes,
                                  bool clearFirst = false) {
    // The change is made on a copy, so a refused one leaves the caller's table as it was. With
    // clearFirst the bounds are tested on the changes alone, whatever the current table holds.
    Properties next = clearFirst ? Properties{} : current;
    pr::ApplyChanges(next, changes);
    if (!Fits(next)) return std::nullopt;
    return next;
}

// "20", "2.5": seconds as a person writes them.
std::string Seconds(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

// The states that wait for an answer and therefore run against `deadline`. Disconnecting is left
// out because Service() ends it by a rule of its own, without reporting a time-out.
bool Transitional(ClientState s) {
    return s == ClientState::ConnectingToRegionLookup || s == ClientState::ConnectingToLobbyServer ||
           s == ClientState::JoiningLobby || s == ClientState::Joining || s == ClientState::Leaving;
}
}  // namespace

const char* ToString(ClientState state) {
    switch (state) {
        case ClientState::PeerCreated:
            return "PeerCreated";
        case ClientState::ConnectingToRegionLookup:
            return "ConnectingToRegionLookup";
        case ClientState::ConnectingToLobbyServer:
            return "ConnectingToLobbyServer";
        case ClientState::ConnectedToLobbyServer:
            return "ConnectedToLobbyServer";
        case ClientState::JoiningLobby:
            return "JoiningLobby";
        case ClientState::JoinedLobby:
            return "JoinedLobby";
        case ClientState::Joining:
            return "Joining";
        case ClientState::Joined:
            return "Joined";
        case ClientState::Leaving:
            return "Leaving";
        case ClientState::Disconnecting:
            return "Disconnecting";
        case ClientState::Disconnected:
            return "Disconnected";
    }
    // Reached for a value outside the enum. The switch has no default, so a compiler can warn when
    // a new state lacks its name.
    return "?";
}

const char* ToString(DisconnectCause cause) {
    switch (cause) {
        case DisconnectCause::None:
            return "None";
        case DisconnectCause::DisconnectByClientLogic:
            return "DisconnectByClientLogic";
        case DisconnectCause::DisconnectByServerLogic:
            return "DisconnectByServerLogic";
        case DisconnectCause::ServerTimeout:
            return "ServerTimeout";
        case DisconnectCause::ClientTimeout:
            return "ClientTimeout";
        case DisconnectCause::InvalidRegion:
            return "InvalidRegion";
        case DisconnectCause::ExceptionOnConnect:
            return "ExceptionOnConnect";
        case DisconnectCause::InvalidApplication:
            return "InvalidApplication";
        case DisconnectCause::GameVersionMismatch:
            return "GameVersionMismatch";
        case DisconnectCause::ProtocolMismatch:
            return "ProtocolMismatch";
        case DisconnectCause::ServerFull:
            return "ServerFull";
    }
    return "?";
}

// None when no member has this number.
PlayerPtr Room::GetPlayer(std::int32_t actorNumber) const {
    auto it = players_.find(actorNumber);
    return it == players_.end() ? nullptr : it->second;
}

// The client's whole state and its work; RoomClient's methods check the state and forward here.
// The ENet host owns every peer, so `peer` and the probes' peers are valid just as long as `host`
// is.
struct RoomClient::Impl {
    // One region's server measured by a best-region search.
    struct Probe {
        pr::RegionAddress address;
        ENetPeer* peer = nullptr;
        // Set after the last sample, when the connection is lost or when none could be started.
        // Whatever samples exist by then still count.
        bool done = false;
        int samples = 0;
        // The sum of the measured round trips in seconds, divided by `samples` for the average.
        double total = 0;
        double sentAt = 0;
    };
    // Which request the Joining state waits for. Both requests share that state, so without this a
    // failure could not be matched to its callback.
    enum class Pending { None, CreateRoom, JoinRoom };
    // What arrived from the server, in order; `connected` marks the transport coming up.
    struct Incoming {
        bool connected = false;
        pr::ServerMessage message;
    };

    // Gives seconds. Deadlines, round trips and the server offset are all measured on it.
    Clock clock;
    std::string appId, gameVersion, nickName, userId;
    std::vector<pr::RegionAddress> regions;
    double timeout = 20;
    // Not owned: a target has to be removed before it is destroyed.
    std::vector<ServiceCallbacks*> targets;
    ObjectEvents* objects = nullptr;

    ClientState state = ClientState::PeerCreated;
    DisconnectCause cause = DisconnectCause::None;
    ENetHost* host = nullptr;
    ENetPeer* peer = nullptr;
    // The ENet connection is up, though the server may not have accepted the client yet; Send
    // refuses to work before this.
    bool transportUp = false;
    // The server's Welcome has been delivered. Stays true while disconnecting, until Finish.
    bool welcomed = false;
    // Lobby membership on the server, kept apart from `state` because it lasts while a create or
    // join is under way. It decides where a failed request returns to and whether room lists are
    // accepted.
    bool inLobbyOnServer = false;
    // Set by a disconnect that has no acknowledgement to wait for; the next Service() then
    // finishes it, so the callbacks run from there and not inside Disconnect().
    bool finishPending = false;
    // Held from the server's Refused until the transport closes, where it becomes the reported
    // cause.
    std::optional<DisconnectCause> refusal;
    std::vector<Probe> probes;
    double lookupStart = 0;
    double deadline = 0;
    double lastService = 0;
    Pending pending = Pending::None;
    std::string region, bestRegion;

    bool running = true;
    std::deque<Incoming> queue;
    std::uint64_t dropped = 0;

    // One object for the client's whole life. In a room the same object is also an entry of the
    // member table, so a change shows in both places.
    std::shared_ptr<Player> local = std::make_shared<Player>();
    std::optional<Room> room;

    // Server time minus local time, in seconds.
    double offset = 0;
    double bestRoundTrip = std::numeric_limits<double>::infinity();
    double roundTrip = 0;
    bool pingOutstanding = false;
    double pingSentAt = 0;

    explicit Impl(Clock c) : clock(std::move(c)) {
        enet_initialize();
        local->isLocal_ = true;
    }
    ~Impl() {
        // The peers live inside the host, so they send their farewell before it is freed. No
        // callback hears of this ending.
        if (peer) enet_peer_disconnect_now(peer, 0);
        for (auto& probe : probes)
            if (probe.peer) enet_peer_disconnect_now(probe.peer, 0);
        DestroyHost();
    }

    double Now() const { return clock(); }

    // ---- Reporting

    // Runs a receiver's handler; what it throws is logged and stops nothing else.
    template <typename F>
    static void Guarded(const char* receiver, F&& run) {
        try {
            run();
        } catch (const std::exception& e) {
            Log::Exception(std::string("Realtime ") + receiver + ": " + e.what());
        }
    }

    template <typename F>
    void Each(F&& call) {
        // Handlers may add or remove targets during the loop. The copy keeps the iteration valid,
        // and the lookup in the live list skips a target that an earlier handler removed: with A
        // and B registered, B is not called if A removes it. A target added meanwhile hears the
        // next event first.
        const auto snapshot = targets;
        for (ServiceCallbacks* target : snapshot)
            if (std::find(targets.begin(), targets.end(), target) != targets.end())
                Guarded("callback", [&] { call(*target); });
    }

    template <typename F>
    void Objects(F&& call) {
        // Without a receiver the event is discarded silently.
        if (objects) Guarded("networked object", [&] { call(*objects); });
    }

    // Counts a dropped packet; the reason (a text, or what makes one) is written only when logged.
    template <typename Reason>
    void Drop(Reason&& reason) {
        ++dropped;
        // Keeps a flood out of the log: packets 1 to 5 are written, 6 to 9999 are counted
        // silently, then every 10000th is written. The count runs over the client's life and is
        // not reset by a new connection.
        if (dropped > 5 && dropped % 10000 != 0) return;
        std::string text;
        if constexpr (std::is_invocable_v<Reason>)
            text = reason();
        else
            text = reason;
        Log::Warning("Realtime: dropped a packet from the server (" + std::to_string(dropped) +
                     " so far): " + text);
    }

    // ---- Transport

    void DestroyHost() {
        // Frees the peers along with the host, so every pointer to one is cleared in the same
        // step. Calling it without a host is fine.
        if (host) enet_host_destroy(host);
        host = nullptr;
        peer = nullptr;
        probes.clear();
    }

    bool MakeHost(std::size_t peers) {
        DestroyHost();
        // The null address makes a host that accepts no incoming connections; `peers` is how many
        // outgoing ones it can hold.
        host = enet_host_create(nullptr, peers, pr::kChannelCount, 0, 0);
        if (!host) return false;
        // ENet then refuses packets above the protocol's size, and the data waiting for one peer
        // is held to two such packets.
        host->maximumPacketSize = pr::kMaxPacketBytes;
        host->maximumWaitingData = 2 * pr::kMaxPacketBytes;
        return true;
    }

    static bool Resolve(const pr::RegionAddress& address, ENetAddress& out) {
        out = {};
        // A host name, unlike a numeric address, needs a lookup, and this call waits for its
        // result.
        if (enet_address_set_host(&out, address.host.c_str()) != 0) return false;
        out.port = address.port;
        return true;
    }

    // The pointer leads into `regions`, so it is valid until that list is replaced. With a token
    // listed twice the first entry wins.
    const pr::RegionAddress* FindRegion(const std::string& token) const {
        for (const auto& r : regions)
            if (r.token == token) return &r;
        return nullptr;
    }

    // A connection can start from a fresh client or after a finished one. While another is running
    // or still closing, the attempt is logged and refused.
    bool CanConnect(const char* what) const {
        if (state == ClientState::PeerCreated || state == ClientState::Disconnected) return true;
        Log::Warning(std::string("Realtime: ") + what + " while the client is " + ToString(state));
        return false;
    }

    // Clears what belonged to the previous connection. The region names, the last round trip and
    // the clock offset stay until new values replace them.
    void BeginConnection() {
        queue.clear();
        // Delivery restarts even if the game had paused it during the last connection; otherwise
        // the Welcome would sit in the queue and the connect could not complete.
        running = true;
        cause = DisconnectCause::None;
        refusal.reset();
        welcomed = false;
        transportUp = false;
        inLobbyOnServer = false;
        finishPending = false;
        pending = Pending::None;
        pingOutstanding = false;
        // The quickest exchange with another server says nothing about this one. Infinity lets the
        // first Pong set the offset.
        bestRoundTrip = std::numeric_limits<double>::infinity();
    }

    // The host is replaced first, which also frees the one a region search used. ENet merely
    // starts the connection here; success or failure arrives later as a transport event.
    bool StartLobbyConnection(const pr::RegionAddress& address) {
        ENetAddress target;
        if (!MakeHost(1) || !Resolve(address, target) ||
            !(peer = enet_host_connect(host, &target, pr::kChannelCount, 0))) {
            Log::Error("Realtime: cannot connect to region " + address.token + " at " + address.host + ":" +
                       std::to_string(address.port));
            // This failure is told through the return value and no callback runs. UpdateLookup,
            // which has no caller waiting for the answer, reports it through Finish.
            DestroyHost();
            state = ClientState::Disconnected;
            cause = DisconnectCause::ExceptionOnConnect;
            return false;
        }
        region = address.token;
        Enter(ClientState::ConnectingToLobbyServer);
        return true;
    }

    void Enter(ClientState next) {
        state = next;
        // Each waiting state gets the full time-out anew. With 20 seconds, a region search and the
        // connect after it may take 20 each.
        if (Transitional(next)) deadline = Now() + timeout;
    }

    // True means ENet accepted the packet, not that the server has it. False means nothing was
    // sent: the transport is down, the message did not encode or ENet refused it. Callers change
    // state after a true result, so a failed send leaves the client where it was.
    template <typename M>
    bool Send(const M& message, std::uint8_t channel = pr::kReliableChannel) {
        if (!peer || !transportUp) return false;
        std::string error;
        auto packet = pr::Encode(message, &error);
        if (!packet) {
            Log::Error(std::string("Realtime: cannot send ") +
                       pr::ClientTypeName(static_cast<std::uint8_t>(M::kType)) + ": " + error);
            return false;
        }
        // Without a flag ENet sends unreliably but in sequence: a lost stream is not repeated and
        // one that arrives late is discarded. Other channels resend until acknowledged.
        const enet_uint32 flags = channel == pr::kStreamChannel ? 0 : ENET_PACKET_FLAG_RELIABLE;
        ENetPacket* p = enet_packet_create(packet->data(), packet->size(), flags);
        if (!p) return false;
        if (enet_peer_send(peer, channel, p) < 0) {
            // ENet takes the packet over when the send succeeds; after a failure it still belongs
            // to this code.
            enet_packet_destroy(p);
            return false;
        }
        return true;
    }

    void SendPing() {
        pr::Ping ping;
        ping.clientTime = Now();
        // A failed send leaves no ping outstanding, so Service() can try again. With one ping
        // under way at a time, a Pong needs no number to be matched.
        if (Send(ping)) {
            pingOutstanding = true;
            pingSentAt = ping.clientTime;
        }
    }

    void PumpTransport() {
        ENetEvent event;
        // The budget bounds the events handled in one call, so heavy traffic cannot hold a frame
        // forever; the rest waits for the next call. `host` is tested every turn because
        // OnTransport can reach Finish, which destroys it.
        for (int budget = 4096; budget > 0 && host; --budget) {
            // The zero time-out makes this return at once when nothing is waiting.
            const int result = enet_host_service(host, &event, 0);
            if (result <= 0) break;
            OnTransport(event);
        }
    }

    void SendProbePing(Probe& probe) {
        pr::Ping ping;
        ping.clientTime = Now();
        probe.sentAt = ping.clientTime;
        auto packet = pr::Encode(ping);
        ENetPacket* p =
            packet ? enet_packet_create(packet->data(), packet->size(), ENET_PACKET_FLAG_RELIABLE) : nullptr;
        if (p && enet_peer_send(probe.peer, pr::kReliableChannel, p) < 0) enet_packet_destroy(p);
    }

    // Tells whether an event's peer belongs to the region search. During a lobby connection there
    // are no probes, so the answer is none.
    Probe* FindProbe(ENetPeer* p) {
        for (auto& probe : probes)
            if (probe.peer == p) return &probe;
        return nullptr;
    }

    void OnTransport(ENetEvent& event) {
        if (event.type == ENET_EVENT_TYPE_RECEIVE) {
            const std::span<const std::uint8_t> bytes(event.packet->data, event.packet->dataLength);
            // `bytes` is a view into the packet, so the message and its type are read before the
            // packet is freed. A receive event hands the packet to this code to destroy.
            auto decoded = pr::DecodeServer(bytes);
            const char* type = bytes.empty() ? "empty" : pr::ServerTypeName(bytes[0]);
            enet_packet_destroy(event.packet);
            if (!decoded.message) return Drop([&] { return std::string(type) + ": " + decoded.error(); });
            return OnReceive(event.peer, std::move(*decoded.message));
        }
        // A probe starts measuring when its connection comes up. When the connection is lost, ENet
        // has already reset the peer, so the pointer is dropped and the probe counts as finished.
        if (Probe* probe = FindProbe(event.peer)) {
            if (event.type == ENET_EVENT_TYPE_CONNECT) {
                SendProbePing(*probe);
            } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
                probe->done = true;
                probe->peer = nullptr;
            }
            return;
        }
        if (event.peer != peer) return;
        if (event.type == ENET_EVENT_TYPE_CONNECT) {
            transportUp = true;
            // Hello leaves at once, while the marker queued below makes OnConnected wait for
            // delivery. A paused queue thus delays the callback but not the handshake.
            pr::Hello hello;
            hello.appId = appId;
            hello.gameVersion = gameVersion;
            hello.nickName = nickName;
            hello.userId = userId;
            Send(hello);
            queue.push_back({true, {}});
        } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
            // ENet has reset this peer already; clearing the pointer keeps Finish from
            // disconnecting it a second time.
            peer = nullptr;
            // The client's own disconnect keeps its cause. Otherwise a stored refusal comes first,
            // then the close code: a server that sends ServerFull and closes with code 1 is
            // reported as ServerFull, code 1 alone as DisconnectByServerLogic, and any other loss
            // as ServerTimeout.
            if (state == ClientState::Disconnecting)
                Finish(cause);
            else
                Finish(refusal.value_or(event.data == kServerClosedCode
                                            ? DisconnectCause::DisconnectByServerLogic
                                            : DisconnectCause::ServerTimeout));
        }
    }

    void OnReceive(ENetPeer* from, pr::ServerMessage message) {
        if (Probe* probe = FindProbe(from)) {
            if (!std::holds_alternative<pr::Pong>(message) || probe->done)
                return Drop("a region probe's answer");
            // One send time per probe is enough because the next ping leaves after this answer.
            // Connection setup is not part of the measurement.
            probe->total += Now() - probe->sentAt;
            if (++probe->samples >= kPingsPerRegion)
                probe->done = true;
            else
                SendProbePing(*probe);
            return;
        }
        if (from != peer) return;
        // Pongs and refusals are handled on arrival. Waiting in a paused queue would lengthen the
        // measured round trip, and a queued refusal would be lost, because the disconnect that
        // follows it clears the queue.
        if (auto* pong = std::get_if<pr::Pong>(&message)) return OnPong(*pong);
        if (auto* refused = std::get_if<pr::Refused>(&message)) {
            // A server refuses a connection once, before it welcomes it.
            if (welcomed || refusal) return Drop("Refused after the connection's answer");
            refusal = CauseOfRefusal(refused->code);
            Log::Error("Realtime: the server refused the connection (" + std::to_string(refused->code) +
                       "): " + refused->message);
            return;
        }
        // Everything else waits for Service() to deliver it, in the order of arrival.
        queue.push_back({false, std::move(message)});
    }

    void OnPong(const pr::Pong& pong) {
        if (!pingOutstanding) return Drop("a Pong that answers no Ping");
        pingOutstanding = false;
        const double now = Now();
        // Held at zero in case the clock stepped back.
        roundTrip = std::max(0.0, now - pingSentAt);
        // The clock offset from the quickest exchange is the most exact.
        if (roundTrip <= bestRoundTrip + 0.01) {
            // Exchanges up to 10 ms slower than the best also renew the offset, so it can follow
            // drifting clocks. With a best of 0.050 s, one of 0.058 s renews the offset and leaves
            // the best alone, while one of 0.070 s changes just the round trip.
            bestRoundTrip = std::min(bestRoundTrip, roundTrip);
            // Takes the answer's way back as half the round trip. A server time of 100.00 with a
            // round trip of 0.08 means 100.04 on arrival; at local time 40.00 the offset becomes
            // 60.04.
            offset = pong.serverTime + roundTrip / 2 - now;
        }
    }

    // ---- Ending a connection

    void Finish(DisconnectCause why) {
        const Pending unanswered = pending;
        pending = Pending::None;
        // This form of disconnect produces no later ENet event, so Finish is not entered again
        // through the transport.
        if (peer) enet_peer_disconnect_now(peer, 0);
        for (auto& probe : probes)
            if (probe.peer) enet_peer_disconnect_now(probe.peer, 0);
        DestroyHost();
        // Messages that were received but not yet delivered are discarded with the connection.
        queue.clear();
        LeaveRoomLocally();
        transportUp = false;
        welcomed = false;
        inLobbyOnServer = false;
        finishPending = false;
        state = ClientState::Disconnected;
        cause = why;
        Log::Info(std::string("Realtime: disconnected (") + ToString(why) + ")");
        // A create or join that was still open fails first, then OnDisconnected follows. When the
        // client itself disconnected, the open request is not reported as failed.
        if (why != DisconnectCause::DisconnectByClientLogic) {
            const std::string text = std::string("no answer: ") + ToString(why);
            if (unanswered == Pending::CreateRoom)
                Each([&](ServiceCallbacks& t) { t.OnCreateRoomFailed(pr::Code(ErrorCode::NoAnswer), text); });
            if (unanswered == Pending::JoinRoom)
                Each([&](ServiceCallbacks& t) { t.OnJoinRoomFailed(pr::Code(ErrorCode::NoAnswer), text); });
        }
        Each([&](ServiceCallbacks& t) { t.OnDisconnected(why); });
    }

    void LeaveRoomLocally() {
        // The game may still hold pointers to these players, so they are marked as gone before the
        // room lets go of them.
        if (room)
            for (auto& [actor, player] : room->players_) player->inRoom_ = false;
        room.reset();
        // The custom properties stay: they belong to the local player outside rooms too and go
        // along with the next create or join.
        local->actorNumber_ = -1;
        local->isMasterClient_ = false;
        local->inRoom_ = false;
    }

    // Starts the ending and runs no callback; Service() completes it. Repeated calls, or one
    // without a connection, do nothing.
    void Disconnect() {
        if (state == ClientState::PeerCreated || state == ClientState::Disconnected ||
            state == ClientState::Disconnecting)
            return;
        cause = DisconnectCause::DisconnectByClientLogic;
        state = ClientState::Disconnecting;
        // Nothing that was still waiting for delivery reaches the game after this.
        queue.clear();
        for (auto& probe : probes)
            if (probe.peer) enet_peer_disconnect_now(probe.peer, 0);
        probes.clear();
        if (peer && transportUp) {
            // Asks for an acknowledged close, and the flush sends the request without waiting for
            // the next Service(). The wait is at most 2 seconds, or less when the time-out is
            // shorter: a time-out of 1 gives 1.
            enet_peer_disconnect(peer, 0);
            enet_host_flush(host);
            deadline = Now() + std::min(timeout, kDisconnectGraceSeconds);
        } else {
            finishPending = true;
        }
    }

    // ---- Best region

    void UpdateLookup() {
        bool all = true;
        bool any = false;
        for (const auto& probe : probes) {
            all = all && probe.done;
            any = any || probe.samples >= kPingsPerRegion;
        }
        // Ends when every probe is finished, or when at least one region is fully measured and 2
        // seconds have passed since the start. If one region completes after 0.3 s and another
        // stays silent, the choice falls at 2 s. With none complete the search goes on until the
        // state's deadline.
        if (!all && !(any && Now() - lookupStart >= kRegionLookupGraceSeconds)) return;

        RegionHandler handler;
        double best = std::numeric_limits<double>::infinity();
        const pr::RegionAddress* chosen = nullptr;
        for (const auto& probe : probes) {
            // -1 stays for a region that gave no answer.
            RegionPing ping{probe.address.token, -1};
            if (probe.samples > 0) {
                // A partly measured region takes part with the samples it has: 0.040 and 0.050 s
                // average 0.045 s and are reported as 45 ms.
                const double average = probe.total / probe.samples;
                ping.roundTripMs = static_cast<int>(std::lround(average * 1000));
                // The comparison is strict, so of two equal averages the region listed first wins.
                if (average < best) {
                    best = average;
                    chosen = FindRegion(probe.address.token);
                }
            }
            handler.regions.push_back(ping);
        }
        for (auto& probe : probes)
            if (probe.peer) enet_peer_disconnect_now(probe.peer, 0);
        probes.clear();
        if (!chosen) {
            Log::Error("Realtime: no region answered");
            return Finish(DisconnectCause::InvalidRegion);
        }
        bestRegion = chosen->token;
        handler.bestRegionToken = bestRegion;
        Log::Info("Realtime: best region " + bestRegion);
        const pr::RegionAddress address = *chosen;
        // The connect is already under way when the callbacks receive the region list. A connect
        // that cannot start goes to Finish instead, and the list is not reported.
        if (!StartLobbyConnection(address)) return Finish(DisconnectCause::ExceptionOnConnect);
        Each([&](ServiceCallbacks& t) { t.OnRegionListReceived(handler); });
    }

    // ---- Delivering what the server sent

    void Deliver(Incoming& item) {
        // The marker for the transport has no message to visit. For the rest, the type held in the
        // variant selects the On overload.
        if (item.connected) return Each([](ServiceCallbacks& t) { t.OnConnected(); });
        std::visit([this](auto& message) { On(message); }, item.message);
    }

    void Unexpected(std::uint8_t type) {
        Drop([&] {
            return std::string(pr::ServerTypeName(type)) + " while the client is " + ToString(state);
        });
    }
    // The first test of the On overloads below: a message that does not suit the state is counted
    // and dropped, and the connection goes on. It also lets the handlers for Joined use `room`
    // without a test, since that state is entered after the room is filled and left when it is
    // cleared.
    template <typename M>
    bool Expect(bool ok) {
        if (!ok) Unexpected(static_cast<std::uint8_t>(M::kType));
        return ok;
    }

    void On(pr::Welcome& welcome) {
        if (!Expect<pr::Welcome>(state == ClientState::ConnectingToLobbyServer)) return;
        // A mismatch is just logged; `region` keeps the token that was asked for.
        if (welcome.region != region)
            Log::Warning("Realtime: region " + region + " is served by a server of region " + welcome.region);
        welcomed = true;
        state = ClientState::ConnectedToLobbyServer;
        // A first estimate that ignores the travel time and any wait in the queue. The ping sent
        // next brings the more exact value.
        offset = welcome.serverTime - Now();
        SendPing();
        Each([](ServiceCallbacks& t) { t.OnConnectedToMaster(); });
    }
    // OnReceive handles Refused and Pong before the queue, so these two overloads do nothing. They
    // exist because the visit needs one for every message type.
    void On(pr::Refused&) {}
    void On(pr::Pong&) {}

    void On(pr::JoinedLobby&) {
        if (!Expect<pr::JoinedLobby>(state == ClientState::JoiningLobby)) return;
        state = ClientState::JoinedLobby;
        inLobbyOnServer = true;
        Each([](ServiceCallbacks& t) { t.OnJoinedLobby(); });
    }

    void On(pr::RoomList& list) {
        // Tested by membership and not by state, since a list may still arrive while a create or
        // join is being answered.
        if (!Expect<pr::RoomList>(inLobbyOnServer)) return;
        std::vector<RoomInfo> rooms;
        rooms.reserve(list.rooms.size());
        for (auto& entry : list.rooms)
            rooms.push_back({std::move(entry.name), entry.isOpen, entry.isVisible, entry.removedFromList,
                             entry.playerCount, entry.maxPlayers, std::move(entry.properties)});
        Each([&](ServiceCallbacks& t) { t.OnRoomListUpdate(rooms); });
    }

    void On(pr::OperationFailed& failed) {
        // The failure has to name the request that is open; one for the other operation is dropped
        // and the wait continues.
        const bool matches = (pending == Pending::CreateRoom &&
                              failed.operation == static_cast<std::uint8_t>(pr::Operation::CreateRoom)) ||
                             (pending == Pending::JoinRoom &&
                              failed.operation == static_cast<std::uint8_t>(pr::Operation::JoinRoom));
        if (!Expect<pr::OperationFailed>(state == ClientState::Joining && matches)) return;
        const Pending was = pending;
        pending = Pending::None;
        // Back to where the request was made from. State and `pending` are settled before the
        // callbacks, so a handler can send the next request at once.
        state = inLobbyOnServer ? ClientState::JoinedLobby : ClientState::ConnectedToLobbyServer;
        Log::Info("Realtime: " + std::string(was == Pending::CreateRoom ? "create" : "join") + " refused (" +
                  std::to_string(failed.code) + "): " + failed.message);
        if (was == Pending::CreateRoom)
            Each([&](ServiceCallbacks& t) { t.OnCreateRoomFailed(failed.code, failed.message); });
        else
            Each([&](ServiceCallbacks& t) { t.OnJoinRoomFailed(failed.code, failed.message); });
    }

    // Checks the whole message before any of it is applied. Actor numbers must be positive and
    // unique, property tables within bounds, and the client itself in the list; actors 1, 2, 2 are
    // refused, as is a list without localActor.
    static bool ValidPlayers(const pr::JoinedRoom& joined) {
        bool hasLocal = false;
        std::vector<std::int32_t> actors;
        if (!Fits(joined.properties)) return false;
        for (const auto& p : joined.players) {
            if (p.actor <= 0 || !Fits(p.properties)) return false;
            if (std::find(actors.begin(), actors.end(), p.actor) != actors.end()) return false;
            actors.push_back(p.actor);
            hasLocal = hasLocal || p.actor == joined.localActor;
        }
        return hasLocal;
    }

    // Needs a room. When the proposed master is not a member, the lowest actor number takes over,
    // which is the map's first key: with members 2 and 5 and a proposed 7 it is 2. All flags are
    // rewritten, so no two members are master together.
    void UpdateMaster(std::int32_t proposed) {
        if (!room->players_.count(proposed))
            proposed = room->players_.empty() ? 0 : room->players_.begin()->first;
        room->masterClientId_ = proposed;
        for (auto& [actor, player] : room->players_) player->isMasterClient_ = actor == proposed;
    }

    // Moves the name and properties out of the entry; the actor number stays readable. The master
    // flag is left to UpdateMaster.
    std::shared_ptr<Player> MakePlayer(pr::PlayerEntry& entry) {
        auto player = std::make_shared<Player>();
        player->actorNumber_ = entry.actor;
        player->nickName_ = std::move(entry.nickName);
        player->customProperties_ = std::move(entry.properties);
        player->inRoom_ = true;
        return player;
    }

    void On(pr::JoinedRoom& joined) {
        if (!Expect<pr::JoinedRoom>(state == ClientState::Joining && pending != Pending::None)) return;
        // Nothing has changed at this point, so after a bad message the client goes on waiting in
        // Joining until a valid answer or the deadline.
        if (!ValidPlayers(joined))
            return Drop("JoinedRoom without the client or past the bounds of properties");
        // Remembered before the flag is cleared, to decide about OnLeftLobby below.
        const bool fromLobby = inLobbyOnServer;
        pending = Pending::None;
        inLobbyOnServer = false;
        room.emplace();
        room->name_ = std::move(joined.name);
        room->maxPlayers_ = joined.maxPlayers;
        room->isOpen_ = joined.isOpen;
        room->isVisible_ = joined.isVisible;
        room->hasPassword_ = joined.hasPassword;
        room->customProperties_ = std::move(joined.properties);
        room->lobbyKeys_ = std::move(joined.lobbyKeys);
        for (auto& entry : joined.players) {
            // The client's own entry goes into the existing local object, so pointers from
            // localPlayer() stay good. Its properties are replaced by those the server sent.
            if (entry.actor == joined.localActor) {
                local->actorNumber_ = entry.actor;
                local->customProperties_ = std::move(entry.properties);
                local->inRoom_ = true;
                room->players_[entry.actor] = local;
            } else {
                room->players_[entry.actor] = MakePlayer(entry);
            }
        }
        UpdateMaster(joined.masterActor);
        state = ClientState::Joined;
        // All three callbacks already see the complete room in the Joined state. The order is
        // lobby left, room created, room joined.
        if (fromLobby) Each([](ServiceCallbacks& t) { t.OnLeftLobby(); });
        if (joined.created) Each([](ServiceCallbacks& t) { t.OnCreatedRoom(); });
        Each([](ServiceCallbacks& t) { t.OnJoinedRoom(); });
    }

    void On(pr::PlayerJoined& joined) {
        if (!Expect<pr::PlayerJoined>(state == ClientState::Joined)) return;
        // A newcomer needs a positive number that is not taken, a place below the service's limit
        // and properties within bounds.
        if (joined.player.actor <= 0 || room->players_.count(joined.player.actor) ||
            room->playerCount() >= pr::kMaxPlayersPerRoom || !Fits(joined.player.properties))
            return Drop([&] {
                return "PlayerJoined of actor " + std::to_string(joined.player.actor) + " that cannot join";
            });
        auto player = MakePlayer(joined.player);
        room->players_[player->actorNumber_] = player;
        PlayerPtr shown = player;
        Each([&](ServiceCallbacks& t) { t.OnPlayerEnteredRoom(shown); });
    }

    void On(pr::PlayerLeft& left) {
        if (!Expect<pr::PlayerLeft>(state == ClientState::Joined)) return;
        auto it = room->players_.find(left.actor);
        // The client's own departure is announced by LeftRoom, so a PlayerLeft that names the
        // local player is dropped.
        if (it == room->players_.end() || it->second == local)
            return Drop([&] {
                return "PlayerLeft of actor " + std::to_string(left.actor) + " that is not another member";
            });
        // Keeps the player alive past the erase, so the callback can still read its name and
        // properties.
        std::shared_ptr<Player> player = it->second;
        room->players_.erase(it);
        player->inRoom_ = false;
        player->isMasterClient_ = false;
        // The new master is known before anyone hears of the departure.
        UpdateMaster(left.masterActor);
        PlayerPtr shown = player;
        Each([&](ServiceCallbacks& t) { t.OnPlayerLeftRoom(shown); });
    }

    void On(pr::RoomPropertiesChanged& changed) {
        if (!Expect<pr::RoomPropertiesChanged>(state == ClientState::Joined)) return;
        auto next = Changed(room->customProperties_, changed.changes);
        // The open and visible flags are applied after this test, so an oversized change is
        // dropped as a whole.
        if (!next) return Drop("room properties past their bounds");
        room->customProperties_ = std::move(*next);
        // An absent flag keeps its present value.
        if (changed.isOpen) room->isOpen_ = *changed.isOpen;
        if (changed.isVisible) room->isVisible_ = *changed.isVisible;
        Each([&](ServiceCallbacks& t) { t.OnRoomPropertiesUpdate(changed.changes); });
    }

    // In a room the local player's own property changes take effect here too, when the server
    // announces them.
    void On(pr::PlayerPropertiesChanged& changed) {
        if (!Expect<pr::PlayerPropertiesChanged>(state == ClientState::Joined)) return;
        auto it = room->players_.find(changed.actor);
        if (it == room->players_.end())
            return Drop(
                [&] { return "properties of actor " + std::to_string(changed.actor) + " not in the room"; });
        Player& player = *it->second;
        auto next = Changed(player.customProperties_, changed.changes, changed.clearAll);
        if (!next) return Drop("player properties past their bounds");
        player.customProperties_ = std::move(*next);
        PlayerPtr shown = it->second;
        Each([&](ServiceCallbacks& t) { t.OnPlayerPropertiesUpdate(shown, changed.changes); });
    }

    // None outside a room as well as for an unknown number.
    PlayerPtr Member(std::int32_t actor) const { return room ? room->GetPlayer(actor) : nullptr; }

    void On(pr::Instantiated& made) {
        if (!Expect<pr::Instantiated>(state == ClientState::Joined)) return;
        PlayerPtr owner = Member(made.owner);
        // The view id has to belong to the actor that announces it, so one member cannot claim an
        // id of another. Multiples of kViewsPerActor are refused as well.
        if (!owner || pr::ViewOwner(made.viewId) != made.owner || made.viewId % pr::kViewsPerActor == 0)
            return Drop([&] {
                return "Instantiated view " + std::to_string(made.viewId) + " of actor " +
                       std::to_string(made.owner);
            });
        InstantiateEvent event{owner,
                               made.viewId,
                               std::move(made.path),
                               FromWire(made.position),
                               FromWire(made.rotation),
                               made.group,
                               made.serverTime};
        Objects([&](ObjectEvents& o) { o.OnInstantiate(event); });
    }

    void On(pr::RpcCall& call) {
        if (!Expect<pr::RpcCall>(state == ClientState::Joined)) return;
        PlayerPtr sender = Member(call.sender);
        // The event carries the sender as a player, so a call from an actor not in the room has
        // nothing to refer to. Whether the view exists is not checked here.
        if (!sender)
            return Drop(
                [&] { return "a call from actor " + std::to_string(call.sender) + " not in the room"; });
        RpcEvent event{sender, call.viewId, std::move(call.method), std::move(call.args), call.serverTime};
        Objects([&](ObjectEvents& o) { o.OnRpc(event); });
    }

    void On(pr::StreamData& data) {
        if (!Expect<pr::StreamData>(state == ClientState::Joined)) return;
        PlayerPtr sender = Member(data.sender);
        // The same membership rule as for calls.
        if (!sender)
            return Drop(
                [&] { return "a stream from actor " + std::to_string(data.sender) + " not in the room"; });
        StreamEvent event{sender, data.viewId, std::move(data.values), data.serverTime};
        Objects([&](ObjectEvents& o) { o.OnStream(event); });
    }

    void On(pr::LeftRoom&) {
        if (!Expect<pr::LeftRoom>(state == ClientState::Leaving)) return;
        LeaveRoomLocally();
        // Leaving a room leads back to the lobby server but not into the lobby, which has to be
        // joined again.
        state = ClientState::ConnectedToLobbyServer;
        Each([](ServiceCallbacks& t) { t.OnLeftRoom(); });
        Each([](ServiceCallbacks& t) { t.OnConnectedToMaster(); });
    }

    // ---- The frame's work

    void Service() {
        const double now = Now();
        // While delivery is paused an answer may already lie in the queue, so the deadline moves
        // along with the time that passed. With a deadline of 20, the last call at 5 and this one
        // at 35, it becomes 50.
        if (!running && Transitional(state)) deadline += std::max(0.0, now - lastService);
        lastService = now;

        // Runs during a pause as well, which keeps the connection alive and the queue filling.
        PumpTransport();
        // Both conditions are tested anew each turn, because a handler can pause delivery or
        // disconnect, which empties the queue. For the same reason the item is taken out before it
        // is delivered.
        while (running && !queue.empty()) {
            Incoming item = std::move(queue.front());
            queue.pop_front();
            Deliver(item);
        }

        if (state == ClientState::ConnectingToRegionLookup) UpdateLookup();
        // Passes on the cause Disconnect() stored, whether or not the acknowledgement came in
        // time.
        if (state == ClientState::Disconnecting && (finishPending || Now() > deadline)) Finish(cause);
        // Comes after delivery, so an answer that arrived in this very call still counts. The
        // clock is read again because a handler may just have started a new wait.
        if (Transitional(state) && Now() > deadline) {
            Log::Error(std::string("Realtime: the client was ") + ToString(state) + " for longer than " +
                       Seconds(timeout) + " s");
            Finish(DisconnectCause::ClientTimeout);
        }
        if (welcomed && state != ClientState::Disconnecting && !pingOutstanding &&
            Now() - pingSentAt >= kPingIntervalSeconds)
            SendPing();
        // Sends what the callbacks and the ping queued now rather than at the next call. The host
        // can be gone by this point.
        if (host) enet_host_flush(host);
    }
};

RoomClient::RoomClient(Clock clock) : impl_(std::make_unique<Impl>(std::move(clock))) {}
RoomClient::~RoomClient() = default;

// The id, the game version, the nickname and the user id are read when Hello is sent; later
// changes reach the server with the next connection.
void RoomClient::SetAppId(std::string appId) {
    impl_->appId = std::move(appId);
}
const std::string& RoomClient::appId() const {
    return impl_->appId;
}
void RoomClient::SetGameVersion(std::string version) {
    impl_->gameVersion = std::move(version);
}
const std::string& RoomClient::gameVersion() const {
    return impl_->gameVersion;
}
void RoomClient::SetNickName(std::string nickName) {
    impl_->nickName = std::move(nickName);
    // The local player shows the new name at once, but nothing is sent to the room.
    impl_->local->nickName_ = impl_->nickName;
}
const std::string& RoomClient::nickName() const {
    return impl_->nickName;
}
void RoomClient::SetUserId(std::string userId) {
    impl_->userId = std::move(userId);
}
const std::string& RoomClient::userId() const {
    return impl_->userId;
}
void RoomClient::SetRegions(std::vector<pr::RegionAddress> regions) {
    impl_->regions = std::move(regions);
}
const std::vector<pr::RegionAddress>& RoomClient::regions() const {
    return impl_->regions;
}
void RoomClient::SetTimeout(double seconds) {
    // Zero, a negative number or NaN gives the default of 20. A wait already running keeps its
    // deadline.
    impl_->timeout = seconds > 0 ? seconds : 20;
}
double RoomClient::timeout() const {
    return impl_->timeout;
}

void RoomClient::AddCallbackTarget(ServiceCallbacks* target) {
    auto& t = impl_->targets;
    // Null and repeated targets are ignored, so a target hears each event once.
    if (target && std::find(t.begin(), t.end(), target) == t.end()) t.push_back(target);
}
void RoomClient::RemoveCallbackTarget(ServiceCallbacks* target) {
    // Takes effect at once, even from inside a callback. An unknown target changes nothing.
    std::erase(impl_->targets, target);
}
void RoomClient::SetObjectEvents(ObjectEvents* receiver) {
    // There is one receiver, not owned; a new one replaces it and null removes it.
    impl_->objects = receiver;
}

// True means the connection was started. OnConnectedToMaster or OnDisconnected tells how it went.
// An unknown region sets the cause but leaves the state as it was.
bool RoomClient::ConnectToRegion(const std::string& token) {
    Impl& c = *impl_;
    if (!c.CanConnect("ConnectToRegion")) return false;
    const pr::RegionAddress* address = c.FindRegion(token);
    if (!address) {
        Log::Error("Realtime: no server for region \"" + token + "\" in the region list");
        c.cause = DisconnectCause::InvalidRegion;
        return false;
    }
    c.BeginConnection();
    return c.StartLobbyConnection(*address);
}

bool RoomClient::ConnectToBestRegion() {
    Impl& c = *impl_;
    if (!c.CanConnect("ConnectToBestRegion")) return false;
    if (c.regions.empty()) {
        Log::Error("Realtime: the region list is empty");
        c.cause = DisconnectCause::InvalidRegion;
        return false;
    }
    c.BeginConnection();
    // One peer for each region, since all are measured at the same time.
    if (!c.MakeHost(c.regions.size())) {
        c.state = ClientState::Disconnected;
        c.cause = DisconnectCause::ExceptionOnConnect;
        return false;
    }
    for (const auto& address : c.regions) {
        Impl::Probe probe;
        probe.address = address;
        ENetAddress target;
        if (Impl::Resolve(address, target))
            probe.peer = enet_host_connect(c.host, &target, pr::kChannelCount, 0);
        // A region that cannot be resolved or reached by a peer is finished from the start, so the
        // search does not wait for it. If that is true of all, the next Service() ends the search
        // with InvalidRegion.
        probe.done = probe.peer == nullptr;
        c.probes.push_back(probe);
    }
    c.lookupStart = c.Now();
    c.Enter(ClientState::ConnectingToRegionLookup);
    return true;
}

void RoomClient::Disconnect() {
    impl_->Disconnect();
}

bool RoomClient::JoinLobby() {
    Impl& c = *impl_;
    if (c.state != ClientState::ConnectedToLobbyServer) {
        Log::Warning(std::string("Realtime: JoinLobby while the client is ") + ToString(c.state));
        return false;
    }
    if (!c.Send(pr::JoinLobby{})) return false;
    c.Enter(ClientState::JoiningLobby);
    return true;
}

bool RoomClient::CreateRoom(const std::string& name, const RoomOptions& options) {
    Impl& c = *impl_;
    if (c.state != ClientState::ConnectedToLobbyServer && c.state != ClientState::JoinedLobby) {
        Log::Warning(std::string("Realtime: CreateRoom while the client is ") + ToString(c.state));
        return false;
    }
    pr::CreateRoom request;
    request.name = name;
    // The wire field is one byte: 300 becomes 255 and -1 becomes 0, which asks for the service's
    // maximum.
    request.maxPlayers = static_cast<std::uint8_t>(std::clamp(options.maxPlayers, 0, 255));
    request.isOpen = options.isOpen;
    request.isVisible = options.isVisible;
    request.properties = options.customRoomProperties;
    request.lobbyKeys = options.customRoomPropertiesForLobby;
    request.password = options.password;
    // Sent along so the room knows the player's properties from the first moment.
    request.playerProperties = c.local->customProperties_;
    if (!c.Send(request)) return false;
    c.pending = Impl::Pending::CreateRoom;
    c.Enter(ClientState::Joining);
    return true;
}

bool RoomClient::JoinRoom(const std::string& name, const std::string& password) {
    Impl& c = *impl_;
    if (c.state != ClientState::ConnectedToLobbyServer && c.state != ClientState::JoinedLobby) {
        Log::Warning(std::string("Realtime: JoinRoom while the client is ") + ToString(c.state));
        return false;
    }
    pr::JoinRoom request{name, password, c.local->customProperties_};
    if (!c.Send(request)) return false;
    c.pending = Impl::Pending::JoinRoom;
    c.Enter(ClientState::Joining);
    return true;
}

bool RoomClient::LeaveRoom() {
    Impl& c = *impl_;
    if (c.state != ClientState::Joined) {
        Log::Warning(std::string("Realtime: LeaveRoom while the client is ") + ToString(c.state));
        return false;
    }
    if (!c.Send(pr::LeaveRoom{})) return false;
    // The room's data stays until the server confirms or the connection ends, although
    // currentRoom() gives none from here on.
    c.Enter(ClientState::Leaving);
    return true;
}

bool RoomClient::SetLocalPlayerProperties(const Properties& changes) {
    Impl& c = *impl_;
    // In a room this is a request: the local table changes when the server's announcement comes
    // back. Elsewhere the change applies at once, under the same bounds, and travels with the next
    // create or join.
    if (c.state == ClientState::Joined) return c.Send(pr::SetPlayerProperties{false, changes});
    auto next = Changed(c.local->customProperties_, changes);
    if (!next) {
        Log::Error("Realtime: the player's properties would outgrow their bounds");
        return false;
    }
    c.local->customProperties_ = std::move(*next);
    return true;
}

bool RoomClient::ClearLocalPlayerProperties() {
    Impl& c = *impl_;
    if (c.state == ClientState::Joined) return c.Send(pr::SetPlayerProperties{true, {}});
    c.local->customProperties_.clear();
    return true;
}

bool RoomClient::SetRoomProperties(const Properties& changes, std::optional<bool> isOpen,
                                   std::optional<bool> isVisible) {
    Impl& c = *impl_;
    // Settable by the master client alone, and in a room. The local copy changes when the server
    // announces the new values.
    if (c.state != ClientState::Joined || !c.local->isMasterClient_) {
        Log::Warning("Realtime: room properties are the master client's to set in a room");
        return false;
    }
    return c.Send(pr::SetRoomProperties{isOpen, isVisible, changes});
}

bool RoomClient::SendInstantiate(std::uint32_t viewId, const std::string& path, const Vector3& position,
                                 const Quaternion& rotation, std::uint8_t group) {
    // Unlike the room requests, the three object sends fail without a log line outside a room.
    if (impl_->state != ClientState::Joined) return false;
    return impl_->Send(pr::Instantiate{viewId, path, ToWire(position), ToWire(rotation), group});
}

bool RoomClient::SendRpc(std::uint32_t viewId, RpcTarget target, const std::string& method,
                         const Values& args) {
    if (impl_->state != ClientState::Joined) return false;
    return impl_->Send(pr::Rpc{viewId, static_cast<std::uint8_t>(target), method, args});
}

bool RoomClient::SendStream(std::uint32_t viewId, const Values& values) {
    if (impl_->state != ClientState::Joined) return false;
    // Goes on the unreliable channel, so a later stream has to make up for a lost one.
    return impl_->Send(pr::Stream{viewId, values}, pr::kStreamChannel);
}

ClientState RoomClient::state() const {
    return impl_->state;
}
DisconnectCause RoomClient::disconnectCause() const {
    return impl_->cause;
}
bool RoomClient::isConnected() const {
    return impl_->welcomed;
}
bool RoomClient::isConnectedAndReady() const {
    const ClientState s = impl_->state;
    // The states in which a request can be made; while an answer is awaited or the connection is
    // closing this is false.
    return impl_->welcomed && (s == ClientState::ConnectedToLobbyServer || s == ClientState::JoinedLobby ||
                               s == ClientState::Joined);
}
bool RoomClient::inLobby() const {
    return impl_->state == ClientState::JoinedLobby;
}
bool RoomClient::inRoom() const {
    return impl_->state == ClientState::Joined;
}
const Room* RoomClient::currentRoom() const {
    // None while leaving, too. The pointer leads into the client's own state and must not be kept
    // past the end of the room.
    return impl_->state == ClientState::Joined ? &*impl_->room : nullptr;
}
PlayerPtr RoomClient::localPlayer() const {
    return impl_->local;
}
const std::string& RoomClient::region() const {
    return impl_->region;
}
const std::string& RoomClient::bestRegion() const {
    return impl_->bestRegion;
}
double RoomClient::serverTime() const {
    // Equals the local clock until the first Welcome. A Pong may move it slightly forwards or
    // backwards, and after a disconnect the last offset stays in use.
    return impl_->Now() + impl_->offset;
}
int RoomClient::roundTripMs() const {
    // 0 until the first Pong, then the latest exchange rounded to whole milliseconds.
    return static_cast<int>(std::lround(impl_->roundTrip * 1000));
}
bool RoomClient::isMessageQueueRunning() const {
    return impl_->running;
}
void RoomClient::SetMessageQueueRunning(bool running) {
    // Pausing holds back deliveries, while packets are still received and pings still answered.
    impl_->running = running;
}
void RoomClient::Service() {
    impl_->Service();
}

}  // namespace engine::realtime
