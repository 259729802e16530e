// Rooms and the lobby's room list, played by several clients against one real server.
#include <gtest/gtest.h>

#include "rooms/RoomsHarness.h"

namespace {
using namespace rooms::testing;
using protocol::rooms::Code;
using protocol::rooms::ErrorCode;
using rt::ClientState;

// The room carries three properties but lists two for the lobby, so Weather tells a member's view
// from the lobby's. The lock marker is an ordinary property: setting it locks nothing, and a test
// that wants a real password must also set options.password.
rt::RoomOptions GameRoom(const std::string& map, const std::string& lockMarker = "") {
    rt::RoomOptions options;
    options.customRoomProperties = {{"GameMap", map}, {"RoomPassword", lockMarker}, {"Weather", "rain"}};
    options.customRoomPropertiesForLobby = {"GameMap", "RoomPassword"};
    return options;
}

// Builds the event text the tests look for. The code is appended straight after the text, so a
// caller's own text needs its trailing space: RoomNameInUse with "CreateRoomFailed " gives
// "CreateRoomFailed 32766".
std::string Failure(ErrorCode code, const char* what = "JoinRoomFailed ") {
    return what + std::to_string(Code(code));
}

TEST(RealtimeLobby, TheListComesWholeOnJoiningAndThenAsUpdates) {
    Loopback net;
    net.Creates("Ann", "Early", GameRoom("CITY"));
    TestClient& watcher = net.InLobby("Wes");
    // Whole on joining: the room made before, with its lobby keys only.
    ASSERT_EQ(watcher.lobby.count("Early"), 1u);
    EXPECT_EQ(watcher.lobby["Early"].playerCount, 1);
    // GameRoom leaves maxPlayers alone, so 12 is the capacity a room gets by default.
    EXPECT_EQ(watcher.lobby["Early"].maxPlayers, 12);
    // The whole map is compared, so a stray Weather entry would fail here just as a missing lobby
    // key would.
    EXPECT_EQ(watcher.lobby["Early"].customProperties,
              (rt::Properties{{"GameMap", std::string("CITY")}, {"RoomPassword", std::string()}}));

    TestClient& bob = net.Creates("Bob", "Late", GameRoom("MOUNTAIN"));
    net.Settle();
    ASSERT_EQ(watcher.lobby.count("Late"), 1u);
    net.Joins("Cid", "Late");
    net.Settle();
    EXPECT_EQ(watcher.lobby["Late"].playerCount, 2);

    // Closed, invisible or emptied rooms leave the list; reopened ones come back.
    ASSERT_TRUE(bob.client.SetRoomProperties({}, false));
    // The second argument is the open flag. The empty property set leaves the custom properties
    // out of it, so closing alone must drop the room from the list.
    net.Settle();
    EXPECT_EQ(watcher.lobby.count("Late"), 0u);
    ASSERT_TRUE(bob.client.SetRoomProperties({}, true));
    net.Settle();
    EXPECT_EQ(watcher.lobby.count("Late"), 1u);
    // std::nullopt leaves the open flag as the previous call set it. The room therefore stays
    // open, and the third argument, visibility, is what removes it.
    ASSERT_TRUE(bob.client.SetRoomProperties({}, std::nullopt, false));
    net.Settle();
    EXPECT_EQ(watcher.lobby.count("Late"), 0u);
    // Ann was added first, so she is clients[0]. She is alone in Early, and her leaving empties
    // it.
    net.clients[0]->client.LeaveRoom();
    net.Settle();
    EXPECT_EQ(watcher.lobby.count("Early"), 0u);
    // Late still has two players at this point, but it was last made invisible and must stay off
    // the list.
    EXPECT_TRUE(watcher.lobby.empty());
    // A client in a room hears nothing more of the list.
    const auto joined = std::find(bob.events.begin(), bob.events.end(), "JoinedRoom");
    // The count starts at JoinedRoom because a creator passes through the lobby first and rightly
    // gets updates there. The list changed several times after Bob joined, so there was something
    // for him to miss.
    EXPECT_EQ(std::count(joined, bob.events.end(), "RoomListUpdate"), 0);
}

TEST(RealtimeRooms, ARoomNameIsTakenOncePerRegionApplicationAndVersion) {
    Loopback net({"eu", "asia"}, [](rooms::RoomServer::Options& o) { o.gameVersions = {"2.0", "2.1"}; });
    TestClient& ann = net.Creates("Ann", "Room");
    // The complete sequence is compared, which pins the order too: the lobby is left before the
    // room is reported, and CreatedRoom comes before JoinedRoom.
    EXPECT_EQ(ann.events,
              (std::vector<std::string>{"Connected", "ConnectedToMaster", "JoinedLobby", "RoomListUpdate",
                                        "LeftLobby", "CreatedRoom", "JoinedRoom"}));
    EXPECT_TRUE(ann.client.localPlayer()->isMasterClient());
    EXPECT_EQ(ann.actor(), 1);

    TestClient& bob = net.InLobby("Bob");
    ASSERT_TRUE(bob.client.CreateRoom("Room", {}));
    // CreateRoom returning true means no more than that the request went out; the refusal arrives
    // later and puts the client back in the lobby. The wait relies on CreateRoom having moved the
    // state away from JoinedLobby at once.
    ASSERT_TRUE(net.RunUntil([&] { return bob.client.state() == ClientState::JoinedLobby; }));
    EXPECT_TRUE(bob.Saw(Failure(ErrorCode::RoomNameInUse, "CreateRoomFailed ")));
    EXPECT_EQ(Code(ErrorCode::RoomNameInUse), 32766);

    // Another region, or another game version, has names of its own.
    TestClient& cid = net.InLobby("Cid", "asia");
    ASSERT_TRUE(cid.client.CreateRoom("Room", {}));
    EXPECT_TRUE(net.RunUntil([&] { return cid.client.inRoom(); }));
    // Dee is connected by hand because her game version has to be set before she connects. She
    // uses Ann's region, so the version is the one thing that differs.
    TestClient& dee = net.AddClient("Dee");
    dee.client.SetGameVersion("2.1");
    ASSERT_TRUE(dee.client.ConnectToRegion("eu"));
    ASSERT_TRUE(net.RunUntil([&] { return dee.client.isConnectedAndReady(); }));
    ASSERT_TRUE(dee.client.CreateRoom("Room", {}));
    EXPECT_TRUE(net.RunUntil([&] { return dee.client.inRoom(); }));
}

// One name to try and whether the server should take it.
struct NameCase {
    std::string name;
    bool accepted;
};
class RealtimeRoomNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(RealtimeRoomNames, AreOneToThirtyTwoCharacters) {
    Loopback net;
    TestClient& c = net.InLobby("Ann");
    ASSERT_TRUE(c.client.CreateRoom(GetParam().name, {}));
    // Leaving Joining covers both outcomes, in the room or refused, so one wait serves accepted
    // and rejected names alike.
    ASSERT_TRUE(net.RunUntil([&] { return c.client.state() != ClientState::Joining; }));
    EXPECT_EQ(c.client.inRoom(), GetParam().accepted);
    if (!GetParam().accepted) {
        EXPECT_TRUE(c.Saw(Failure(ErrorCode::InvalidArguments, "CreateRoomFailed ")));
    }
}

// The first macro argument, a prefix for the test names, is left out on purpose. The cases sit on
// both sides of each limit: 32 and 33 characters at the top, none at the bottom.
INSTANTIATE_TEST_SUITE_P(, RealtimeRoomNames,
                         ::testing::Values(NameCase{std::string(32, 'r'), true},
                                           NameCase{std::string(33, 'r'), false},
                                           // 32 characters of two bytes each
                                           NameCase{[] {
                                                        std::string s;
                                                        // Each pass adds one UTF-8 character, giving 64
                                                        // bytes in all. A limit counted in bytes would
                                                        // refuse this name.
                                                        for (int i = 0; i < 32; ++i) s += "\xc3\xa9";
                                                        return s;
                                                    }(),
                                                    true},
                                           NameCase{"", false}));

TEST(RealtimeRooms, JoiningAFullClosedOrMissingRoomFailsWithItsOwnCode) {
    Loopback net;
    rt::RoomOptions small;
    // The creator counts as a player, so Ann and Bob already fill the room.
    small.maxPlayers = 2;
    net.Creates("Ann", "Small", small);
    net.Joins("Bob", "Small");
    TestClient& shut = net.Creates("Sam", "Shut");
    ASSERT_TRUE(shut.client.SetRoomProperties({}, false));
    // The closing must have reached the server before Cid tries the room, or the join could still
    // succeed.
    net.Settle();

    TestClient& cid = net.InLobby("Cid");
    EXPECT_FALSE(net.TryJoin(cid, "Small"));
    EXPECT_FALSE(net.TryJoin(cid, "Missing"));
    EXPECT_FALSE(net.TryJoin(cid, "Shut"));
    // The failures must stand in the order of the three attempts. As the whole list is compared, a
    // refusal that also reported LeftLobby would fail the test.
    EXPECT_EQ(cid.events,
              (std::vector<std::string>{"Connected", "ConnectedToMaster", "JoinedLobby", "RoomListUpdate",
                                        Failure(ErrorCode::RoomFull), Failure(ErrorCode::RoomNotFound),
                                        Failure(ErrorCode::RoomClosed)}));
    // A refused client is still in the lobby.
    EXPECT_EQ(cid.client.state(), ClientState::JoinedLobby);
}

TEST(RealtimeRooms, TheServerChecksThePasswordAndNeverShowsIt) {
    Loopback net;
    // The marker "locked" is meant for the lobby to see; the password goes in a field of its own
    // on the next line.
    rt::RoomOptions locked = GameRoom("CITY", "locked");
    locked.password = "s3cret";
    net.Creates("Ann", "Locked", locked);
    TestClient& bob = net.InLobby("Bob");
    ASSERT_EQ(bob.lobby.count("Locked"), 1u);
    // TextOf gives an optional, and a value that is not text is compared as an empty string
    // instead of stopping the loop.
    for (const auto& [key, value] : bob.lobby["Locked"].customProperties)
        EXPECT_NE(protocol::rooms::TextOf(value).value_or(""), "s3cret") << key;

    EXPECT_FALSE(net.TryJoin(bob, "Locked", "guess"));
    EXPECT_FALSE(net.TryJoin(bob, "Locked"));
    // A wrong password and none at all are refused with the same code, hence two events.
    EXPECT_EQ(std::count(bob.events.begin(), bob.events.end(), Failure(ErrorCode::WrongPassword)), 2);
    EXPECT_TRUE(net.TryJoin(bob, "Locked", "s3cret"));
    EXPECT_TRUE(bob.client.currentRoom()->hasPassword());
}

TEST(RealtimeRooms, TwelvePlayersFillARoomAndTheSameNicknameMayComeTwice) {
    Loopback net;
    TestClient& first = net.Creates("Sam", "Full");
    // The + binds tighter than ?:, so the number is added to Kim alone. Odd i (3, 5, 7, 9, 11)
    // gives five more Sams, even i gives Kim2 to Kim12.
    for (int i = 2; i <= 12; ++i) net.Joins(i % 2 ? "Sam" : "Kim" + std::to_string(i), "Full");
    net.Settle();
    const rt::Room& room = *first.client.currentRoom();
    EXPECT_EQ(room.playerCount(), 12);
    EXPECT_EQ(room.maxPlayers(), 12);
    int sams = 0;
    // Each comparison adds 0 or 1. Five joined Sams and the creator make six, so players are kept
    // apart by actor number and not by nickname.
    for (const auto& [actor, player] : room.players()) sams += player->nickName() == "Sam";
    EXPECT_EQ(sams, 6);

    TestClient& late = net.InLobby("Lee");
    EXPECT_FALSE(net.TryJoin(late, "Full"));
    EXPECT_TRUE(late.Saw(Failure(ErrorCode::RoomFull)));

    rt::RoomOptions tooBig;
    tooBig.maxPlayers = 13;
    // The call itself succeeds with 13 players asked for. The limit shows up as a failure event,
    // which is why the test waits before looking.
    ASSERT_TRUE(late.client.CreateRoom("Huge", tooBig));
    ASSERT_TRUE(net.RunUntil([&] { return late.client.state() != ClientState::Joining; }));
    EXPECT_TRUE(late.Saw(Failure(ErrorCode::InvalidArguments, "CreateRoomFailed ")));
}

TEST(RealtimeRooms, PlayerPropertiesGoToEveryMemberAndTravelWithTheJoin) {
    Loopback net;
    TestClient& ann = net.Creates("Ann", "Room");
    TestClient& bob = net.AddClient("Bob");
    // Set outside a room: kept at once and sent with the join.
    bob.client.SetLocalPlayerProperties({{"PlayerData", "{\"Username\":\"Bob\"}"}});
    EXPECT_EQ(bob.client.localPlayer()->customProperties().size(), 1u);
    ASSERT_TRUE(bob.client.ConnectToRegion("eu"));
    ASSERT_TRUE(net.RunUntil([&] { return bob.client.isConnectedAndReady(); }));
    ASSERT_TRUE(net.TryJoin(bob, "Room"));
    net.Settle();
    // This pointer is kept and read again after later changes, so it also checks that Ann's client
    // updates the same player object in place.
    rt::PlayerPtr bobAtAnn = ann.client.currentRoom()->GetPlayer(bob.actor());
    ASSERT_TRUE(bobAtAnn);
    EXPECT_EQ(protocol::rooms::TextOf(bobAtAnn->customProperties().at("PlayerData")),
              "{\"Username\":\"Bob\"}");

    // Set in a room: applied when the server reports it back, to everyone.
    ASSERT_TRUE(ann.client.SetLocalPlayerProperties({{"Level", 7}}));
    // Inside a room the caller's own copy waits for the server as well. Reading it before Settle
    // shows that nothing was applied early.
    EXPECT_TRUE(ann.client.localPlayer()->customProperties().empty());
    net.Settle();
    EXPECT_TRUE(ann.Saw("PlayerProperties 1 1"));
    EXPECT_TRUE(bob.Saw("PlayerProperties 1 1"));
    EXPECT_EQ(bob.client.currentRoom()->GetPlayer(1)->customProperties().at("Level"), rt::Value(7));

    // A none value removes one key; clearing removes all.
    ASSERT_TRUE(bob.client.SetLocalPlayerProperties({{"Level", 3}, {"PlayerData", rt::Value{}}}));
    net.Settle();
    // Level was set and PlayerData removed by the same call, so one update can mix both.
    EXPECT_EQ(bobAtAnn->customProperties(), (rt::Properties{{"Level", 3}}));
    ASSERT_TRUE(bob.client.ClearLocalPlayerProperties());
    net.Settle();
    EXPECT_TRUE(bobAtAnn->customProperties().empty());
    EXPECT_TRUE(bob.client.localPlayer()->customProperties().empty());
}

TEST(RealtimeRooms, OnlyTheMasterClientChangesTheRoomAndMembersHearIt) {
    Loopback net;
    TestClient& ann = net.Creates("Ann", "Room", GameRoom("CITY"));
    TestClient& bob = net.Joins("Bob", "Room");
    EXPECT_EQ(bob.client.currentRoom()->customProperties().at("Weather"), rt::Value(std::string("rain")));
    // Bob's call is refused by its return value, unlike a failed join, which is reported by an
    // event.
    EXPECT_FALSE(bob.client.SetRoomProperties({{"Weather", "sun"}}));
    ASSERT_TRUE(ann.client.SetRoomProperties({{"Weather", "sun"}, {"GameMap", rt::Value{}}}));
    net.Settle();
    // The 2 matches the two keys in the change: Weather, which was set, and GameMap, which was
    // removed. RoomPassword was not named and stays.
    EXPECT_TRUE(bob.Saw("RoomProperties 2"));
    EXPECT_EQ(bob.client.currentRoom()->customProperties(),
              (rt::Properties{{"RoomPassword", std::string()}, {"Weather", std::string("sun")}}));
}

TEST(RealtimeRooms, TheMasterIsHandedOnBeforeTheDepartureIsHeard) {
    Loopback net;
    TestClient& ann = net.Creates("Ann", "Room");
    TestClient& bob = net.Joins("Bob", "Room");
    TestClient& cid = net.Joins("Cid", "Room");
    ASSERT_TRUE(ann.client.LeaveRoom());
    net.Settle();
    // The event text records the master as seen when the departure was reported, so 2 here proves
    // the handover had already happened.
    EXPECT_TRUE(bob.Saw("PlayerLeft 1 master 2"));
    EXPECT_TRUE(cid.Saw("PlayerLeft 1 master 2"));
    EXPECT_TRUE(bob.client.localPlayer()->isMasterClient());
    EXPECT_FALSE(cid.client.localPlayer()->isMasterClient());
    // The one who left is back on the lobby server.
    EXPECT_EQ(ann.client.state(), ClientState::ConnectedToLobbyServer);
    EXPECT_EQ(ann.events.back(), "ConnectedToMaster");
    // LeftRoom comes first and the lobby server's ConnectedToMaster after it. The client does not
    // enter the lobby by itself.
    EXPECT_EQ(*(ann.events.end() - 2), "LeftRoom");
    // A new player gets the next actor number, never a reused one.
    TestClient& dee = net.Joins("Dee", "Room");
    // Actors 2 and 3 remain and 1 is free, yet Dee gets 4.
    EXPECT_EQ(dee.actor(), 4);
    EXPECT_EQ(dee.client.currentRoom()->masterClientId(), 2);
}

}  // namespace
