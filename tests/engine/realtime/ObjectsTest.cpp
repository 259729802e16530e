// Networked objects through the room server: instantiations cached for late joiners, calls and
// streams stamped and relayed, only from a view's owner; the incoming queue paused and resumed.
#include <gtest/gtest.h>

#include "rooms/RoomsHarness.h"

namespace {
using namespace rooms::testing;
using rt::RpcTarget;

// A view id is the owner's actor number times 1000 plus a view number from 1 up: actor 2 with n =
// 5 gives 2005. The server reads the owner back from the id, so the client must be in a room
// before this is called.
std::uint32_t ViewOf(const TestClient& c, std::uint32_t n = 1) {
    return static_cast<std::uint32_t>(c.actor()) * 1000 + n;
}

TEST(RealtimeObjects, InstantiationsReachLateJoinersUntilTheirOwnerLeaves) {
    Loopback net;
    TestClient& ann = net.Creates("Ann", "Room");
    ASSERT_TRUE(ann.client.SendInstantiate(ViewOf(ann), "Cars/Sedan", {1, 2, 3}, {0, 0, 0, 1}, 0));
    // Bob joins after the object was made, so what he receives can only come from the server's
    // cache.
    TestClient& bob = net.Joins("Bob", "Room");
    net.Settle();
    ASSERT_EQ(bob.instantiations.size(), 1u);
    const auto& made = bob.instantiations[0];
    EXPECT_EQ(made.viewId, 1001u);
    EXPECT_EQ(made.owner->nickName(), "Ann");
    EXPECT_EQ(made.path, "Cars/Sedan");
    EXPECT_EQ(made.position.y, 2);
    // The cached instantiation comes after the room's answer.
    EXPECT_LT(std::find(bob.events.begin(), bob.events.end(), "JoinedRoom"),
              std::find(bob.events.begin(), bob.events.end(), "Instantiate 1001"));
    // The owner itself does not hear its own.
    EXPECT_TRUE(ann.instantiations.empty());

    // Bob's object is sent before Ann leaves, so the cache holds one of each. Her departure must
    // remove hers alone, which leaves Cid with just the Coupe.
    ASSERT_TRUE(bob.client.SendInstantiate(ViewOf(bob), "Cars/Coupe", {}, {}, 0));
    ASSERT_TRUE(ann.client.LeaveRoom());
    net.Settle();
    TestClient& cid = net.Joins("Cid", "Room");
    net.Settle();
    ASSERT_EQ(cid.instantiations.size(), 1u);
    EXPECT_EQ(cid.instantiations[0].path, "Cars/Coupe");
}

TEST(RealtimeObjects, AViewIdIsTheOwnersAndUsedOnce) {
    Loopback net;
    TestClient& ann = net.Creates("Ann", "Room");
    TestClient& bob = net.Joins("Bob", "Room");
    // The client sends all four and returns true for each; the rules are applied by the server,
    // which drops the last three without an answer to the sender. That is why the outcome is read
    // from Bob's list and the server's count.
    ASSERT_TRUE(ann.client.SendInstantiate(ViewOf(ann), "A", {}, {}, 0));
    ASSERT_TRUE(ann.client.SendInstantiate(ViewOf(ann), "Again", {}, {}, 0));    // in use
    ASSERT_TRUE(ann.client.SendInstantiate(ViewOf(bob, 5), "Bobs", {}, {}, 0));  // another's range
    ASSERT_TRUE(ann.client.SendInstantiate(1000, "Zero", {}, {}, 0));            // no view number
    net.Settle();
    ASSERT_EQ(bob.instantiations.size(), 1u);
    EXPECT_EQ(bob.instantiations[0].path, "A");
    EXPECT_EQ(net.regions["eu"].stats().dropped, 3u);
}

TEST(RealtimeObjects, CallsAndStreamsAreStampedAndRelayedOnlyFromTheViewsOwner) {
    Loopback net;
    TestClient& ann = net.Creates("Ann", "Room");
    TestClient& bob = net.Joins("Bob", "Room");
    TestClient& cid = net.Joins("Cid", "Room");
    ASSERT_TRUE(ann.client.SendInstantiate(ViewOf(ann), "Car", {}, {}, 0));
    net.Settle();

    // Mixes a float, an integer, a bool and two vector types, so the comparison below also shows
    // that each value keeps its type and place on the way.
    const rt::Values state{1.5f, 3, true, protocol::rooms::Float3{1, 2, 3},
                           protocol::rooms::Float4{0, 0, 0, 1}};
    ASSERT_TRUE(ann.client.SendStream(ViewOf(ann), state));
    ASSERT_TRUE(ann.client.SendRpc(ViewOf(ann), RpcTarget::All, "Honk", {std::string("beep")}));
    ASSERT_TRUE(ann.client.SendRpc(ViewOf(ann), RpcTarget::Others, "Wave", {}));
    // Not the owner: dropped by the server.
    ASSERT_TRUE(bob.client.SendStream(ViewOf(ann), {0.0f}));
    ASSERT_TRUE(bob.client.SendRpc(ViewOf(ann), RpcTarget::All, "Honk", {}));
    net.Settle();

    // Bob is checked as well as Cid: his own attempts on Ann's view must not come back to him or
    // reach Cid, so both hold exactly one stream and two calls.
    for (TestClient* c : {&bob, &cid}) {
        ASSERT_EQ(c->streams.size(), 1u);
        EXPECT_EQ(c->streams[0].values, state);
        // The server names the sender and adds its time; the client that sent the stream supplied
        // neither.
        EXPECT_EQ(c->streams[0].sender->actorNumber(), ann.actor());
        EXPECT_GT(c->streams[0].serverTime, 0);
        ASSERT_EQ(c->calls.size(), 2u);
        EXPECT_EQ(c->calls[0].method, "Honk");
        EXPECT_EQ(c->calls[0].sender->nickName(), "Ann");
        EXPECT_EQ(c->calls[1].method, "Wave");
    }
    // All reaches the sender too, Others does not; streams never come back.
    ASSERT_EQ(ann.calls.size(), 1u);
    EXPECT_EQ(ann.calls[0].method, "Honk");
    EXPECT_TRUE(ann.streams.empty());
    EXPECT_TRUE(net.regions.Logged("not the sender's"));
}

TEST(RealtimeObjects, APausedQueueKeepsEventsInOrderUntilItRunsAgain) {
    Loopback net;
    TestClient& ann = net.Creates("Ann", "Room");
    // From here on Ann's events are held back, not lost. The count taken next marks where the held
    // ones will begin.
    ann.client.SetMessageQueueRunning(false);
    const std::size_t before = ann.events.size();

    TestClient& bob = net.Joins("Bob", "Room");
    ASSERT_TRUE(bob.client.SendInstantiate(ViewOf(bob), "Car", {}, {}, 0));
    ASSERT_TRUE(bob.client.SetLocalPlayerProperties({{"PlayerData", "{}"}}));
    ASSERT_TRUE(bob.client.SendRpc(ViewOf(bob), RpcTarget::All, "Chat", {std::string("hi")}));
    net.RunFor(30);  // longer than the time-out: a paused queue is no phase
    EXPECT_EQ(ann.events.size(), before);
    // The room's state waits along with the events: Bob is already in, but the count changes only
    // once his arrival is handled.
    EXPECT_EQ(ann.client.currentRoom()->playerCount(), 1);
    EXPECT_TRUE(ann.client.inRoom());

    ann.client.SetMessageQueueRunning(true);
    net.Settle();
    const std::vector<std::string> after(ann.events.begin() + static_cast<std::ptrdiff_t>(before),
                                         ann.events.end());
    // Delivery follows the order of sending: the player first, then his object, then the call on
    // that object's view. A call handled before its instantiation would find no view.
    EXPECT_EQ(after, (std::vector<std::string>{"PlayerEntered 2", "Instantiate 2001", "PlayerProperties 2 1",
                                               "Rpc Chat"}));
}

TEST(RealtimeObjects, ChatLinesAreBoundedAndRateLimitedPerPlayer) {
    // The server is given this variable as its clock, so the allowance refills only when the test
    // moves it. It is declared before the net because the server holds a reference to it.
    double serverClock = 0;
    Loopback net({"eu"},
                 [&](rooms::RoomServer::Options& o) { o.clock = [&serverClock] { return serverClock; }; });
    TestClient& ann = net.Creates("Ann", "Room");
    TestClient& bob = net.Joins("Bob", "Room");
    ASSERT_TRUE(ann.client.SendInstantiate(ViewOf(ann), "Car", {}, {}, 0));
    // Builds the JSON text a chat call carries, with a message of the given length; only the
    // message counts towards the limit, not the text around it.
    auto line = [](std::size_t characters) {
        return rt::Values{"{\"messageType\":2,\"sender\":\"Ann\",\"senderLevel\":3,\"message\":\"" +
                          std::string(characters, 'x') + "\"}"};
    };
    auto say = [&](const rt::Values& args) {
        ann.client.SendRpc(ViewOf(ann), RpcTarget::All, "RPCSendChatMessage", args);
    };

    // 200 characters is the longest line relayed and 201 is dropped, as are text that is not JSON
    // and a call without arguments. One of these four gets through.
    say(line(200));
    say(line(201));
    say({std::string("not json")});
    say({});
    net.Settle();
    ASSERT_EQ(bob.calls.size(), 1u);

    // Eight lines pass (the one above among them) before the allowance runs out; then one a second.
    for (int i = 0; i < 10; ++i) say(line(5));
    net.Settle();
    // The first line plus seven of the ten make eight. The three malformed ones above used up none
    // of the allowance, or fewer would have passed.
    EXPECT_EQ(bob.calls.size(), 8u);
    // One second earns back a single line, so the first of the next two passes and the second is
    // dropped.
    serverClock += 1.0;
    say(line(5));
    say(line(5));
    net.Settle();
    EXPECT_EQ(bob.calls.size(), 9u);
    // Other players have allowances of their own, and other calls are not limited.
    ASSERT_TRUE(bob.client.SendInstantiate(ViewOf(bob), "Car", {}, {}, 0));
    bob.client.SendRpc(ViewOf(bob), RpcTarget::All, "RPCSendChatMessage", line(5));
    for (int i = 0; i < 10; ++i) ann.client.SendRpc(ViewOf(ann), RpcTarget::Others, "Honk", {});
    net.Settle();
    // Nine so far, plus Bob's own line, which comes back to him because All includes the sender,
    // plus ten Honks make twenty.
    EXPECT_EQ(bob.calls.size(), 20u);
}

}  // namespace
