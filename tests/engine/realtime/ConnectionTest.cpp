// Connecting to the room service: named regions, the best region, refusals and time-outs, against
// real servers on loopback.
#include <gtest/gtest.h>

#include "rooms/RoomsHarness.h"

namespace {
using namespace rooms::testing;
using rt::ClientState;
using rt::DisconnectCause;

// The event list is compared as a whole, so a repeated, missing or reordered step fails. The zero
// connections at eu show that naming a region contacts that server alone.
TEST(RealtimeConnection, ReachesTheLobbyOfTheNamedRegionAndHearsEachStepOnce) {
    Loopback net({"eu", "asia"});
    TestClient& c = net.InLobby("Ann", "asia");
    EXPECT_EQ(c.client.region(), "asia");
    EXPECT_EQ(c.events,
              (std::vector<std::string>{"Connected", "ConnectedToMaster", "JoinedLobby", "RoomListUpdate"}));
    EXPECT_TRUE(c.client.isConnectedAndReady());
    EXPECT_EQ(net.regions["asia"].stats().connections, 1u);
    EXPECT_EQ(net.regions["eu"].stats().connections, 0u);
}

// Credentials to connect with, and the cause the client should report after the server has turned
// them down.
struct Refusal {
    const char* appId;
    const char* gameVersion;
    DisconnectCause cause;
};
class RealtimeRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(RealtimeRefusal, EndsDisconnectedWithTheServersReason) {
    Loopback net;
    TestClient& c = net.AddClient("Ann");
    c.client.SetAppId(GetParam().appId);
    c.client.SetGameVersion(GetParam().gameVersion);
    // Starting the attempt succeeds even with bad credentials, because only the server can judge
    // them. The refusal arrives while the net runs, before the client ever reports
    // ConnectedToMaster.
    ASSERT_TRUE(c.client.ConnectToRegion("eu"));
    ASSERT_TRUE(net.RunUntil([&] { return c.client.state() == ClientState::Disconnected; }));
    EXPECT_EQ(c.client.disconnectCause(), GetParam().cause);
    EXPECT_FALSE(c.Saw("ConnectedToMaster"));
    EXPECT_FALSE(c.client.isConnected());
}

// Each case spoils just one of the two values, so the cause can be traced to it. An empty game
// version counts as a mismatch, not as a wildcard.
INSTANTIATE_TEST_SUITE_P(, RealtimeRefusal,
                         ::testing::Values(Refusal{"another-application", kGameVersion,
                                                   DisconnectCause::InvalidApplication},
                                           Refusal{kAppId, "1.9", DisconnectCause::GameVersionMismatch},
                                           Refusal{kAppId, "", DisconnectCause::GameVersionMismatch}));

TEST(RealtimeConnection, AnUnknownRegionIsRefusedBeforeAnythingIsSent) {
    Loopback net;
    TestClient& c = net.AddClient("Ann");
    // Unlike a refused application id, this fails in the call itself: the state never leaves
    // PeerCreated, yet the cause is still recorded for the caller.
    EXPECT_FALSE(c.client.ConnectToRegion("xx"));
    EXPECT_EQ(c.client.state(), ClientState::PeerCreated);
    EXPECT_EQ(c.client.disconnectCause(), DisconnectCause::InvalidRegion);
}

TEST(RealtimeConnection, TheBestRegionIsTheQuickestToAnswerAndASilentOneIsLeftOut) {
    Loopback net({"asia", "eu", "jp"});
    // eu answers only every eighth frame, jp never.
    net.serves = [](const std::string& region, long frame) {
        // asia is served in each frame, while a request to eu may wait up to seven frames before
        // it is looked at. That delay alone makes eu's round trip longer.
        return region == "asia" || (region == "eu" && frame % 8 == 0);
    };
    TestClient& c = net.AddClient("Ann");
    ASSERT_TRUE(c.client.ConnectToBestRegion());
    // The lookup has only begun when the call returns; the client measures the regions first and
    // then goes on to the lobby server of the winner by itself.
    EXPECT_EQ(c.client.state(), ClientState::ConnectingToRegionLookup);
    ASSERT_TRUE(net.RunUntil([&] { return c.client.state() == ClientState::ConnectedToLobbyServer; }));
    EXPECT_EQ(c.client.bestRegion(), "asia");
    EXPECT_EQ(c.client.region(), "asia");
    ASSERT_EQ(c.regionHandler.regions.size(), 3u);
    std::map<std::string, int> ping;
    for (const auto& r : c.regionHandler.regions) ping[r.token] = r.roundTripMs;
    EXPECT_GT(ping["eu"], ping["asia"]);
    // A region that never answered stays in the list with -1. Code that picks the smallest round
    // trip must skip it, or the silent region would win.
    EXPECT_EQ(ping["jp"], -1);
    EXPECT_EQ(c.regionHandler.bestRegionToken, "asia");
}

TEST(RealtimeConnection, AConnectWithNoAnswerEndsDisconnectedAfterTheTimeOut) {
    Loopback net;
    net.serves = [](const std::string&, long) { return false; };
    TestClient& c = net.AddClient("Ann");
    ASSERT_TRUE(c.client.ConnectToRegion("eu"));
    // Still connecting at 19.5 s and disconnected within one more second, which brackets the
    // default time-out between 19.5 and 20.5 s.
    net.RunFor(19.5);
    EXPECT_EQ(c.client.state(), ClientState::ConnectingToLobbyServer);
    ASSERT_TRUE(net.RunUntil([&] { return c.client.state() == ClientState::Disconnected; }, 1));
    EXPECT_EQ(c.client.disconnectCause(), DisconnectCause::ClientTimeout);
    EXPECT_TRUE(c.Saw("Disconnected ClientTimeout"));
}

TEST(RealtimeConnection, AJoinWithNoAnswerFailsAndDisconnectsAfterTheTimeOutSetting) {
    Loopback net;
    TestClient& c = net.InLobby("Ann");
    c.client.SetTimeout(5);
    bool serving = false;
    // The servers answer until the client is in the lobby and fall silent only from here on, so
    // the join is the request left without a reply.
    net.serves = [&](const std::string&, long) { return serving; };
    // The call returns true because the request went out; the missing answer is reported later, as
    // JoinRoomFailed.
    ASSERT_TRUE(c.client.JoinRoom("Nowhere"));
    ASSERT_TRUE(net.RunUntil([&] { return c.client.state() == ClientState::Disconnected; }, 6));
    EXPECT_GE(net.now, 5.0);
    EXPECT_EQ(c.client.disconnectCause(), DisconnectCause::ClientTimeout);
    // The caller's failure path runs before the disconnect is reported.
    const auto failed = std::find(c.events.begin(), c.events.end(), "JoinRoomFailed -3");
    ASSERT_NE(failed, c.events.end());
    EXPECT_EQ(*(failed + 1), "Disconnected ClientTimeout");
}

TEST(RealtimeConnection, DisconnectingEndsTheConnectionAndTheServerForgetsThePlayer) {
    Loopback net;
    TestClient& c = net.Creates("Ann", "Room");
    ASSERT_EQ(net.regions["eu"].stats().rooms, 1u);
    c.client.Disconnect();
    // Disconnecting is a request that finishes while the net runs. Until then isConnected stays
    // true, so callers must wait for the Disconnected state before they treat the connection as
    // gone.
    EXPECT_EQ(c.client.state(), ClientState::Disconnecting);
    EXPECT_TRUE(c.client.isConnected());
    ASSERT_TRUE(net.RunUntil([&] { return c.client.state() == ClientState::Disconnected; }));
    EXPECT_EQ(c.client.disconnectCause(), DisconnectCause::DisconnectByClientLogic);
    EXPECT_EQ(c.client.currentRoom(), nullptr);
    // Outside a room the local player has no number, which reads as -1; the player object itself
    // remains.
    EXPECT_EQ(c.client.localPlayer()->actorNumber(), -1);
    // The server needs some rounds to notice the closed connection. Ann was the room's only
    // member, so the room goes with her.
    net.Settle();
    EXPECT_EQ(net.regions["eu"].stats().rooms, 0u);
    EXPECT_EQ(net.regions["eu"].stats().connections, 0u);
    // And it can connect again.
    ASSERT_TRUE(c.client.ConnectToRegion("eu"));
    EXPECT_TRUE(net.RunUntil([&] { return c.client.isConnectedAndReady(); }));
}

TEST(RealtimeConnection, AServerThatShutsDownEndsTheConnection) {
    Loopback net;
    TestClient& c = net.InLobby("Ann");
    net.regions.servers.clear();  // closes every connection at once
    ASSERT_TRUE(net.RunUntil([&] { return c.client.state() == ClientState::Disconnected; }));
    // The client tells a connection closed by the other side from one that merely went quiet,
    // which would end in ClientTimeout.
    EXPECT_EQ(c.client.disconnectCause(), DisconnectCause::DisconnectByServerLogic);
}

}  // namespace
