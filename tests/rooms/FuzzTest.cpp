// A million random and mutated packets at a room server and a million at a client, over ENet on
// loopback; both must go on serving afterwards.
#include <enet/enet.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "rooms/RoomsHarness.h"
#include "rooms/Samples.h"

namespace {
using namespace rooms::testing;

// The sending loops test the running total only between batches, so kPackets should stay a
// multiple of kBatch: 1,000,000 / 2,000 gives exactly 500 rounds, each followed by a turn for both
// ends to empty their queues.
constexpr int kPackets = 1'000'000;
constexpr int kBatch = 2'000;

// Random packets: a third plain noise, the rest valid messages with bytes flipped, replaced, cut,
// added or retyped.
class Mutator {
public:
    // The corpus must hold at least one packet and no empty ones, since Next reads the first byte
    // of a picked sample. The seed must not be zero, because the shifts in Pick would then give
    // zero forever. A fixed seed repeats the same packets in each run.
    explicit Mutator(std::vector<pr::Packet> corpus, std::uint64_t seed)
        : corpus_(std::move(corpus)), state_(seed) {}

    // The next packet, written over the last one's bytes.
    const pr::Packet& Next() {
        // The buffer is reused, so the returned reference holds good only until the next call.
        // SendOn can take it because ENet copies the bytes.
        pr::Packet& p = packet_;
        if (Pick(3) == 0) {
            // Noise is 0 to 47 bytes long. Half of the non-empty noise gets a sample's type byte,
            // so that it passes the type check and reaches the code that reads that type's fields.
            p.resize(Pick(48));
            for (auto& b : p) b = static_cast<std::uint8_t>(Pick(256));
            if (!p.empty() && Pick(2)) p[0] = corpus_[Pick(corpus_.size())][0];
            return p;
        }
        const pr::Packet& sample = corpus_[Pick(corpus_.size())];
        p.assign(sample.begin(), sample.end());
        // One to four edits pile up on the same copy. An earlier edit may have emptied it, hence
        // the size checks below. Edits can also cancel out, such as the same bit flipped twice, so
        // a mutated packet may still be valid.
        for (std::size_t edits = 1 + Pick(4); edits > 0; --edits) {
            switch (Pick(6)) {
                case 0:
                    if (!p.empty()) p[Pick(p.size())] ^= static_cast<std::uint8_t>(1u << Pick(8));
                    break;
                case 1:
                    if (!p.empty()) p[Pick(p.size())] = static_cast<std::uint8_t>(Pick(256));
                    break;
                case 2:
                    // Pick(size + 1) yields 0 to size, so the cut can leave nothing or the whole
                    // packet.
                    p.resize(Pick(p.size() + 1));
                    break;
                case 3:
                    // The extra position is the end, which also makes an insertion into an empty
                    // packet legal.
                    p.insert(p.begin() + static_cast<std::ptrdiff_t>(Pick(p.size() + 1)),
                             static_cast<std::uint8_t>(Pick(256)));
                    break;
                case 4:
                    if (!p.empty()) p[0] = static_cast<std::uint8_t>(Pick(256));
                    break;
                case 5:
                    // The index runs from 1 to size - 1, so the type byte survives and the 0xFF
                    // lands in that message's own fields.
                    if (p.size() > 2)
                        p[1 + Pick(p.size() - 1)] = 0xFF;  // lengths and counts at their largest
                    break;
            }
        }
        return p;
    }

private:
    // xorshift64*: cheap enough that the packets, not their making, take the time.
    std::size_t Pick(std::size_t n) {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        // The high half of the product is used because the low bits of this generator are its
        // weakest. An n of zero returns 0 rather than dividing by zero.
        return n == 0 ? 0 : static_cast<std::size_t>((state_ * 2685821657736338717ull) >> 32) % n;
    }
    std::vector<pr::Packet> corpus_;
    std::uint64_t state_;
    pr::Packet packet_;
};

void SendOn(ENetPeer* peer, const pr::Packet& bytes, bool reliable) {
    // Without a no-allocate flag ENet copies the bytes here. A successful send hands the packet to
    // ENet; a failed one, as on a peer no longer connected, leaves it with the caller, who must
    // destroy it or leak it.
    ENetPacket* packet =
        enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
    if (enet_peer_send(peer, reliable ? pr::kReliableChannel : pr::kStreamChannel, packet) < 0)
        enet_packet_destroy(packet);
}

// ENet drops unreliable packets when the round trip grows; a fuzzer wants every one delivered.
void KeepEveryPacket(ENetPeer* peer) {
    // The last argument is the deceleration. At 0 the throttle can never fall, so ENet does not
    // start discarding unreliable packets during the flood.
    enet_peer_throttle_configure(peer, ENET_PEER_PACKET_THROTTLE_INTERVAL, ENET_PEER_PACKET_THROTTLE_SCALE,
                                 0);
}

// Serves a raw host until no event is left; returns the packets it received.
int Drain(ENetHost* host, const std::function<void(ENetEvent&)>& onEvent = {}) {
    int received = 0;
    ENetEvent event;
    // A timeout of 0 never blocks, and the same call also sends what is queued, so Drain serves as
    // the flush after a batch. Packets are destroyed after the callback returns, so a callback
    // must not keep event.packet.
    while (enet_host_service(host, &event, 0) > 0) {
        if (onEvent) onEvent(event);
        if (event.type == ENET_EVENT_TYPE_RECEIVE) {
            ++received;
            enet_packet_destroy(event.packet);
        }
    }
    return received;
}

TEST(RoomFuzz, AServerGoesOnServingAfterAMillionBadPackets) {
    LocalRegions regions;
    rooms::RoomServer& server = regions["eu"];
    ENetHost* host = enet_host_create(nullptr, 2, pr::kChannelCount, 0, 0);
    ASSERT_NE(host, nullptr);
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = server.port();
    ENetPeer* greeted = enet_host_connect(host, &address, pr::kChannelCount, 0);
    ENetPeer* silent = enet_host_connect(host, &address, pr::kChannelCount, 0);
    // Both ends live on this one thread, so the handshake advances only while they are serviced in
    // turn. The limit of 20 rounds turns a failed connection into a failed assertion instead of a
    // hang.
    for (int i = 0; i < 20 && (greeted->state != ENET_PEER_STATE_CONNECTED ||
                               silent->state != ENET_PEER_STATE_CONNECTED);
         ++i) {
        Drain(host);
        server.Service(0);
    }
    ASSERT_EQ(greeted->state, ENET_PEER_STATE_CONNECTED);
    for (ENetPeer* peer : {greeted, silent}) KeepEveryPacket(peer);
    SendOn(greeted, *pr::Encode(pr::Hello{pr::kProtocolVersion, kAppId, kGameVersion, "Fuzz", "Fuzz"}), true);

    Mutator mutator(ClientSamples(), 31);
    for (int sent = 0; sent < kPackets;) {
        // The silent peer never says who it is; the server closes it at its first Hello that is not right.
        for (int i = 0; i < kBatch; ++i, ++sent)
            SendOn(i % 64 == 0 ? silent : greeted, mutator.Next(), i % 4 == 0);
        Drain(host);
        server.Service(0);
    }
    // Extra rounds let packets still queued or awaiting a resend arrive before the counters are
    // read.
    for (int i = 0; i < 50; ++i) {
        Drain(host);
        server.Service(0);
    }
    enet_host_destroy(host);
    // The 5% allowance covers the silent peer's 1.6%, whose sends fail once it is closed. The
    // dropped count is held only to half, since some mutated packets remain valid.
    EXPECT_GT(server.stats().packets, static_cast<std::uint64_t>(kPackets) * 95 / 100);
    EXPECT_GT(server.stats().dropped, static_cast<std::uint64_t>(kPackets) / 2);
    EXPECT_TRUE(regions.Logged("dropped a packet"));

    // Still serving: two players meet in a room and one's stream reaches the other.
    Loopback net;
    // The fuzzed server replaces the harness's own, so the players below meet on the very instance
    // that took the noise and not on a fresh one.
    net.regions.servers.clear();
    net.regions.servers.push_back(std::move(regions.servers.front()));
    TestClient& ann = net.AddClient("Ann");
    ann.client.SetRegions(net.regions.Addresses());
    ASSERT_TRUE(ann.client.ConnectToRegion("eu"));
    ASSERT_TRUE(net.RunUntil([&] { return ann.client.isConnectedAndReady(); }));
    ASSERT_TRUE(ann.client.CreateRoom("After the storm", {}));
    // Waiting for the end of Joining, not for inRoom, lets a refusal show at once with its last
    // event instead of running out the wait.
    ASSERT_TRUE(net.RunUntil([&] { return ann.client.state() != rt::ClientState::Joining; }));
    ASSERT_TRUE(ann.client.inRoom()) << (ann.events.empty() ? "" : ann.events.back());
    TestClient& bob = net.AddClient("Bob");
    ASSERT_TRUE(bob.client.ConnectToRegion("eu"));
    ASSERT_TRUE(net.RunUntil([&] { return bob.client.isConnectedAndReady(); }));
    ASSERT_TRUE(net.TryJoin(bob, "After the storm"));
    ASSERT_TRUE(ann.client.SendInstantiate(1001, "Car", {}, {}, 0));
    ASSERT_TRUE(ann.client.SendStream(1001, {1.0f}));
    ASSERT_TRUE(net.RunUntil([&] { return !bob.streams.empty(); }));
}

// Counts what a client hears while a fake server feeds it.
class Counting : public rt::ServiceCallbacks, public rt::ObjectEvents {
public:
    void OnPlayerEnteredRoom(const rt::PlayerPtr&) override { ++heard; }
    void OnPlayerLeftRoom(const rt::PlayerPtr&) override { ++heard; }
    void OnPlayerPropertiesUpdate(const rt::PlayerPtr&, const rt::Properties&) override { ++heard; }
    void OnRoomPropertiesUpdate(const rt::Properties&) override { ++heard; }
    void OnInstantiate(const rt::InstantiateEvent&) override { ++heard; }
    void OnRpc(const rt::RpcEvent& event) override {
        ++heard;
        // The count alone cannot tell noise from a real call, so the method name is kept for the
        // Ping check after the flood.
        lastCall = event.method;
    }
    void OnStream(const rt::StreamEvent&) override { ++heard; }
    int heard = 0;
    std::string lastCall;
};

TEST(RoomFuzz, AClientGoesOnServingAfterAMillionBadPacketsFromItsServer) {
    // The fake server: an ENet host that answers as a room server would, then feeds noise.
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    // Port 0 lets the system choose. The address is read back from the socket afterwards, because
    // the client needs the real port.
    address.port = 0;
    ENetHost* fake = enet_host_create(&address, 1, pr::kChannelCount, 0, 0);
    ASSERT_NE(fake, nullptr);
    enet_socket_get_address(fake->socket, &address);

    double now = 0;
    // The client reads time through this reference, so its clock moves only when a frame adds
    // kFrame, however long the flood really takes.
    rt::RoomClient client([&now] { return now; });
    Counting counting;
    client.AddCallbackTarget(&counting);
    client.SetObjectEvents(&counting);
    client.SetAppId(kAppId);
    client.SetGameVersion(kGameVersion);
    client.SetRegions({{"eu", "127.0.0.1", address.port}});
    ASSERT_TRUE(client.ConnectToRegion("eu"));

    ENetPeer* toClient = nullptr;
    // Only Hello and CreateRoom are answered, which is enough to bring the client into a room with
    // a second player, Ann. Anything else is ignored. ENet reports the connection before any
    // packet on it, so toClient is set before the first answer.
    auto serveFake = [&] {
        Drain(fake, [&](ENetEvent& event) {
            if (event.type == ENET_EVENT_TYPE_CONNECT) {
                toClient = event.peer;
                KeepEveryPacket(toClient);
            }
            if (event.type != ENET_EVENT_TYPE_RECEIVE) return;
            auto request = pr::DecodeClient({event.packet->data, event.packet->dataLength});
            if (!request.message) return;
            if (std::holds_alternative<pr::Hello>(*request.message))
                SendOn(toClient, *pr::Encode(pr::Welcome{pr::kProtocolVersion, 1.0, "eu"}), true);
            if (std::holds_alternative<pr::CreateRoom>(*request.message))
                SendOn(
                    toClient,
                    *pr::Encode(pr::JoinedRoom{
                        true, "Room", 12, true, true, false, {}, {}, 2, 1, {{1, "Ann", {}}, {2, "Me", {}}}}),
                    true);
        });
    };
    // The fake runs after the client, so an answer is read in the next frame at the earliest. The
    // waits below therefore run several frames.
    auto frame = [&] {
        now += kFrame;
        client.Service();
        serveFake();
    };
    for (int i = 0; i < 30 && !client.isConnectedAndReady(); ++i) frame();
    ASSERT_TRUE(client.isConnectedAndReady());
    ASSERT_TRUE(client.CreateRoom("Room", {}));
    for (int i = 0; i < 30 && !client.inRoom(); ++i) frame();
    ASSERT_TRUE(client.inRoom());

    // Capture starts after the handshake, so the dropped-packet line looked for below must come
    // from the noise.
    engine::LogCapture log;
    Mutator mutator(ServerSamples(), 32);
    for (int sent = 0; sent < kPackets;) {
        // toClient points into the fake host's own peer array, so it stays valid until that host
        // is destroyed. If the connection were lost, the sends would merely fail.
        for (int i = 0; i < kBatch; ++i, ++sent) SendOn(toClient, mutator.Next(), i % 4 == 0);
        frame();
    }
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_TRUE(log.Contains("dropped a packet from the server"));
    EXPECT_GT(counting.heard, 0);

    // Still serving: whatever the noise did to the room, the client answers a real message in its
    // state, leaves the fake server and plays on a real one.
    if (client.inRoom()) {
        // The noise may have changed who is in the room, so the sender is taken from the client's
        // present list. For player 1 the view id comes to 1 * 1000 + 1 = 1001.
        const std::int32_t someone = client.currentRoom()->players().begin()->first;
        SendOn(toClient,
               *pr::Encode(
                   pr::RpcCall{static_cast<std::uint32_t>(someone) * 1000 + 1, someone, 2.0, "Ping", {}}),
               true);
        for (int i = 0; i < 5; ++i) frame();
        EXPECT_EQ(counting.lastCall, "Ping");
    }
    client.Disconnect();
    // Leaving takes an exchange with the other end, so the fake must still be serviced here and is
    // destroyed only once the client reports Disconnected.
    for (int i = 0; i < 200 && client.state() != rt::ClientState::Disconnected; ++i) frame();
    ASSERT_EQ(client.state(), rt::ClientState::Disconnected);
    enet_host_destroy(fake);

    LocalRegions regions;
    client.SetRegions(regions.Addresses());
    ASSERT_TRUE(client.ConnectToRegion("eu"));
    // These loops step the clock by hand because frame would service the destroyed fake host.
    for (int i = 0; i < 30 && !client.isConnectedAndReady(); ++i) {
        now += kFrame;
        client.Service();
        regions.Service();
    }
    ASSERT_TRUE(client.CreateRoom("Real", {}));
    for (int i = 0; i < 30 && !client.inRoom(); ++i) {
        now += kFrame;
        client.Service();
        regions.Service();
    }
    EXPECT_TRUE(client.inRoom());
    EXPECT_EQ(client.currentRoom()->name(), "Real");
}

}  // namespace
