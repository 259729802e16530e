// Cost of the room server: rooms of 12 players, each streaming its car's 31-value state at 10 Hz,
// relayed through one server on loopback, beside a bare ENet relay of the same packets (each packet
// sent on as it is to the 11 others of its room, nothing read or checked). Reported: the players
// one core serves at that rate, and the server's cost over the bare relay's.
#include <benchmark/benchmark.h>
#include <enet/enet.h>

#include <ctime>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "protocol/rooms/Messages.h"
#include "rooms/RoomServer.h"

namespace {
namespace pr = protocol::rooms;

constexpr int kPlayersPerRoom = 12;
constexpr double kStreamsPerSecond = 10;
constexpr const char* kAppId = "bench-application";

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// One car's state as the game streams it: inputs, gear and direction, the flags, heat, launch and
// speed, the light, horn and signal values, the aids, position, movement and rotation.
pr::Values CarState(float t) {
    pr::Values v;
    for (int i = 0; i < 7; ++i) v.emplace_back(0.1f * static_cast<float>(i) + t);
    v.emplace_back(3);
    v.emplace_back(1);
    for (int i = 0; i < 7; ++i) v.emplace_back(i % 2 == 0);
    v.emplace_back(90.5f);
    v.emplace_back(false);
    v.emplace_back(0.0f);
    v.emplace_back(72.0f + t);
    for (int i = 0; i < 3; ++i) v.emplace_back(0);
    for (int i = 0; i < 5; ++i) v.emplace_back(true);
    v.emplace_back(pr::Float3{t, 0.5f, -t});
    v.emplace_back(pr::Float3{0.1f, 0, -0.1f});
    v.emplace_back(pr::Float4{0, 0.38f, 0, 0.92f});
    return v;
}

ENetPacket* Packet(const pr::Packet& bytes, bool reliable) {
    return enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
}

// The players: one client host with a peer per player.
struct Players {
    ENetHost* host = nullptr;
    std::vector<ENetPeer*> peers;
    std::vector<std::uint32_t> views;
    std::uint64_t received = 0;

    Players(std::uint16_t port, int count) {
        host = enet_host_create(nullptr, static_cast<std::size_t>(count), pr::kChannelCount, 0, 0);
        if (!host) throw std::runtime_error("no client host");
        ENetAddress address{};
        enet_address_set_host_ip(&address, "127.0.0.1");
        address.port = port;
        for (int i = 0; i < count; ++i) {
            // The connect data names the player's room, for the bare relay.
            peers.push_back(enet_host_connect(host, &address, pr::kChannelCount,
                                              static_cast<enet_uint32>(i / kPlayersPerRoom)));
        }
        views.assign(static_cast<std::size_t>(count), 0);
    }
    ~Players() {
        for (ENetPeer* p : peers) enet_peer_disconnect_now(p, 0);
        enet_host_destroy(host);
    }
    int Index(ENetPeer* peer) const {
        for (std::size_t i = 0; i < peers.size(); ++i)
            if (peers[i] == peer) return static_cast<int>(i);
        return -1;
    }
    // Serves the host; hands each message to `onMessage`.
    template <typename F>
    void Drain(F&& onMessage) {
        ENetEvent event;
        while (enet_host_service(host, &event, 0) > 0) {
            if (event.type != ENET_EVENT_TYPE_RECEIVE) continue;
            ++received;
            onMessage(event.peer,
                      std::span<const std::uint8_t>(event.packet->data, event.packet->dataLength));
            enet_packet_destroy(event.packet);
        }
    }
    void Drain() {
        Drain([](ENetPeer*, std::span<const std::uint8_t>) {});
    }
    // ENet drops unreliable packets when round trips grow; here every one is to be counted.
    void KeepEveryPacket() {
        for (ENetPeer* p : peers)
            enet_peer_throttle_configure(p, ENET_PEER_PACKET_THROTTLE_INTERVAL,
                                         ENET_PEER_PACKET_THROTTLE_SCALE, 0);
    }
    bool AllConnected() const {
        for (ENetPeer* p : peers)
            if (p->state != ENET_PEER_STATE_CONNECTED) return false;
        return true;
    }
};

// The same traffic through a relay that only copies packets on.
class BareRelay {
public:
    BareRelay() {
        ENetAddress address{};
        enet_address_set_host_ip(&address, "127.0.0.1");
        host_ = enet_host_create(&address, 4095, pr::kChannelCount, 0, 0);
        if (!host_) throw std::runtime_error("no relay host");
        ENetAddress bound{};
        enet_socket_get_address(host_->socket, &bound);
        port_ = bound.port;
    }
    ~BareRelay() { enet_host_destroy(host_); }
    std::uint16_t port() const { return port_; }
    void Service() {
        ENetEvent event;
        while (enet_host_service(host_, &event, 0) > 0) {
            if (event.type == ENET_EVENT_TYPE_CONNECT) {
                const auto room = static_cast<std::size_t>(event.data);
                if (rooms_.size() <= room) rooms_.resize(room + 1);
                rooms_[room].push_back(event.peer);
                event.peer->data = reinterpret_cast<void*>(room);
            } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                for (ENetPeer* other : rooms_[reinterpret_cast<std::size_t>(event.peer->data)])
                    if (other != event.peer) enet_peer_send(other, pr::kStreamChannel, event.packet);
                if (event.packet->referenceCount == 0) enet_packet_destroy(event.packet);
            }
        }
        enet_host_flush(host_);
    }

private:
    ENetHost* host_ = nullptr;
    std::uint16_t port_ = 0;
    std::vector<std::vector<ENetPeer*>> rooms_;
};

// Players seated in rooms of a room server, each with its car's view.
struct Seated {
    rooms::RoomServer server;
    Players players;
    std::size_t instantiations = 0;

    explicit Seated(int count) : server(Options()), players(server.port(), count) {
        Until([&] { return players.AllConnected(); });
        players.KeepEveryPacket();
        for (std::size_t i = 0; i < players.peers.size(); ++i) {
            std::string name = "P";
            name += std::to_string(i);
            enet_peer_send(
                players.peers[i], pr::kReliableChannel,
                Packet(*pr::Encode(pr::Hello{pr::kProtocolVersion, kAppId, "2.0", name, ""}), true));
        }
        // The first of each room creates it, the others join once it exists.
        for (int phase = 0; phase < 2; ++phase) {
            for (std::size_t i = 0; i < players.peers.size(); ++i) {
                const bool first = i % kPlayersPerRoom == 0;
                if (first != (phase == 0)) continue;
                std::string room = "Room ";
                room += std::to_string(i / kPlayersPerRoom);
                const pr::Packet request =
                    first ? *pr::Encode(pr::CreateRoom{room, 12, true, true, {}, {}, "", {}})
                          : *pr::Encode(pr::JoinRoom{room, "", {}});
                enet_peer_send(players.peers[i], pr::kReliableChannel, Packet(request, true));
            }
            Until([&] {
                for (std::size_t i = 0; i < players.peers.size(); ++i)
                    if ((i % kPlayersPerRoom == 0 || phase == 1) && players.views[i] == 0) return false;
                return true;
            });
        }
        for (std::size_t i = 0; i < players.peers.size(); ++i)
            enet_peer_send(
                players.peers[i], pr::kReliableChannel,
                Packet(*pr::Encode(pr::Instantiate{players.views[i], "Cars/Car", {}, {}, 0}), true));
        // Seated when every player has seen the cars of the other eleven.
        Until([&] { return instantiations == players.peers.size() * (kPlayersPerRoom - 1); });
    }

    static rooms::RoomServer::Options Options() {
        rooms::RoomServer::Options options;
        options.appIds = {kAppId};
        options.log = [](const std::string& line) {
            fprintf(stderr, "%s\n", line.c_str());
        };  // none expected
        return options;
    }
    void Pump() {
        enet_host_flush(players.host);
        server.Service(0);
        players.Drain([&](ENetPeer* peer, std::span<const std::uint8_t> bytes) {
            auto decoded = pr::DecodeServer(bytes);
            if (!decoded.message) return;
            if (auto* joined = std::get_if<pr::JoinedRoom>(&*decoded.message))
                players.views[static_cast<std::size_t>(players.Index(peer))] =
                    static_cast<std::uint32_t>(joined->localActor) * pr::kViewsPerActor + 1;
            if (std::holds_alternative<pr::Instantiated>(*decoded.message)) ++instantiations;
        });
    }
    template <typename F>
    void Until(F&& done) {
        for (int i = 0; i < 100000 && !done(); ++i) Pump();
        if (!done()) {
            int connected = 0, seated = 0;
            for (std::size_t i = 0; i < players.peers.size(); ++i) {
                connected += players.peers[i]->state == ENET_PEER_STATE_CONNECTED;
                seated += players.views[i] != 0;
            }
            throw std::runtime_error("the bench's players could not take their seats (" +
                                     std::to_string(connected) + " connected, " + std::to_string(seated) +
                                     " seated)");
        }
    }
};

// Sends one round of streams, room by room; returns the relay's thread time.
template <typename Relay>
double Round(Players& players, const std::vector<pr::Packet>& packets, Relay&& relay) {
    double spent = 0;
    for (std::size_t first = 0; first < players.peers.size(); first += kPlayersPerRoom) {
        for (std::size_t i = first; i < first + kPlayersPerRoom && i < players.peers.size(); ++i)
            enet_peer_send(players.peers[i], pr::kStreamChannel, Packet(packets[i], false));
        enet_host_flush(players.host);
        const double start = ThreadSeconds();
        relay();
        spent += ThreadSeconds() - start;
        players.Drain();
    }
    return spent;
}

void BM_RoomServerStreams(benchmark::State& state) {
    enet_initialize();
    const int count = static_cast<int>(state.range(0)) * kPlayersPerRoom;
    Seated seated(count);
    BareRelay bare;
    Players barePlayers(bare.port(), count);
    for (int i = 0; i < 100000 && !barePlayers.AllConnected(); ++i) {
        enet_host_flush(barePlayers.host);
        bare.Service();
        barePlayers.Drain();
    }
    if (!barePlayers.AllConnected()) throw std::runtime_error("the bare relay's players could not connect");
    barePlayers.KeepEveryPacket();

    std::vector<pr::Packet> streams, rawStreams;
    const pr::Values values = CarState(1.0f);
    for (int i = 0; i < count; ++i)
        streams.push_back(*pr::Encode(pr::Stream{seated.players.views[static_cast<std::size_t>(i)], values}));
    double serverSeconds = 0, bareSeconds = 0;
    std::uint64_t rounds = 0;
    const std::uint64_t relayedBefore = seated.players.received;
    const std::uint64_t bareRelayedBefore = barePlayers.received;
    for (auto _ : state) {
        const double spent = Round(seated.players, streams, [&] { seated.server.Service(0); });
        bareSeconds += Round(barePlayers, streams, [&] { bare.Service(); });
        serverSeconds += spent;
        ++rounds;
        state.SetIterationTime(spent);
    }
    const double perRound = serverSeconds / static_cast<double>(rounds);
    state.counters["players"] = count;
    // One round is a tenth of a second of the rooms' traffic.
    state.counters["players_per_core"] = count / (perRound * kStreamsPerSecond);
    state.counters["bare_relay_ratio"] = serverSeconds / bareSeconds;
    // The share of the relayed packets that reached the players (unreliable packets may be lost).
    const double expected = static_cast<double>(rounds) * count * (kPlayersPerRoom - 1);
    state.counters["delivered"] = static_cast<double>(seated.players.received - relayedBefore) / expected;
    state.counters["bare_delivered"] =
        static_cast<double>(barePlayers.received - bareRelayedBefore) / expected;
}

BENCHMARK(BM_RoomServerStreams)->Arg(10)->Arg(50)->Arg(100)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
