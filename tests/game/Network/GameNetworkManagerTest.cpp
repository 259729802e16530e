// The game's connection, regions, rooms and room list, against real room servers of the six
// regions on loopback, with other players as plain clients of the service.
#include <gtest/gtest.h>

#include <optional>

#include "Core/SceneDeterminer.h"
#include "Network/GameNetworkManager.h"
#include "Network/NetworkEventListener.h"
#include "SystemsAndManagers/SaveSystem/PlayerData.h"
#include "SystemsAndManagers/WindowTemplates.h"
#include "engine/core/Engine.h"
#include "engine/realtime/RealtimeService.h"
#include "engine/realtime/RealtimeSettings.h"
#include "engine/testing/TestWorld.h"
#include "game/SystemsAndManagers/PlayerRecordFixture.h"
#include "rooms/RoomsHarness.h"

namespace {
using namespace rooms::testing;
using engine::realtime::Realtime;
using Map = GameModeManager::Map;
using Region = ServerRegion::Region;
using ClientState = engine::realtime::ClientState;

// The default regions of the fixture. "eu" stands first here, but "asia" comes first
// alphabetically, which decides a search in which all regions answer equally fast.
const std::vector<std::string> kSixRegions{"eu", "asia", "us", "in", "ru", "jp"};

// Gives each test a fresh world with the hub, the manager and a player record, and one local
// server per region token. Requests are answered through callbacks while the world runs, so the
// helpers start a request and then run the world until the answer is in or a time limit passes.
class Multiplayer : public ::testing::Test {
protected:
    explicit Multiplayer(std::vector<std::string> tokens = kSixRegions)
        : regions(std::move(tokens)), serving(regions) {
        // The regions and the application id are set before the manager exists, so that no connect
        // can start with other values.
        engine::Settings::Set(engine::realtime::kRegionsSetting, regions.Setting());
        engine::realtime::RealtimeSettings::Instance()->appSettings->appIdRealtime = kAppId;
        record = GivePlayerRecord(world.scene());
        record->SetUsername("Ann");
        hub = &world.scene().CreateObject("NetworkEventListener").AddComponent<NetworkEventListener>();
        manager = &world.scene().CreateObject("GameNetworkManager").AddComponent<GameNetworkManager>();
        // The hub creates its listener lists only when it starts, which takes a step; callbacks
        // that arrive earlier are dropped.
        world.Step();
    }

    // The cast lets a test store numbers that the game has no region for, such as 7 or 150.
    void SaveRegion(int value) { record->NetworkData()->SetServerRegion(static_cast<Region>(value)); }
    int SavedRegion() { return static_cast<int>(record->NetworkData()->ServerRegion()); }

    // False means either that the manager reported a failure or that no answer came within the
    // limit. Tests that need to know which must look at the client's state as well.
    bool Reconnect() {
        std::optional<bool> connected;
        manager->ReconnectToNetwork([&](bool ok) { connected = ok; });
        world.RunUntil([&] { return connected.has_value(); }, 30);
        return connected.value_or(false);
    }
    struct Answer {
        bool success = false;
        std::int32_t code = 0;
    };
    // An empty result means that the callback did not run in time, which differs from an answer
    // with success set to false. Tests check for a value before they read it.
    std::optional<Answer> Create(const std::string& name, Map map, const std::string& password = "") {
        std::optional<Answer> answer;
        manager->CreateRoom(name, map, password, [&](bool ok, std::int32_t code) {
            answer = Answer{ok, code};
        });
        world.RunUntil([&] { return answer.has_value(); }, 5);
        return answer;
    }
    std::optional<Answer> Join(const std::string& name, const std::string& password = "") {
        std::optional<Answer> answer;
        manager->ConnectToRoom(
            name,
            [&](bool ok, std::int32_t code) {
                answer = Answer{ok, code};
            },
            password);
        world.RunUntil([&] { return answer.has_value(); }, 5);
        return answer;
    }
    // Another player, in the lobby of a region.
    TestClient& Other(const std::string& name, const std::string& region = "eu") {
        TestClient& other = serving.AddClient(name);
        // Each step waits for the one before: the lobby can be joined only on a connection that is
        // ready. A client in the lobby then receives the room list, and can create or join rooms.
        other.client.ConnectToRegion(region);
        world.RunUntil([&] { return other.client.isConnectedAndReady(); }, 5);
        other.client.JoinLobby();
        world.RunUntil([&] { return other.client.inLobby(); }, 5);
        return other;
    }
    // Builds a room as the game would publish it. The lobby sees only the marker "locked" or an
    // empty string, while the password itself travels in the options for the server to check. Both
    // property names must also be listed for the lobby, or other players would not receive them.
    static engine::realtime::RoomOptions GameRoom(const std::string& map, const std::string& password = "") {
        engine::realtime::RoomOptions options;
        options.customRoomProperties = {{"GameMap", map}, {"RoomPassword", password.empty() ? "" : "locked"}};
        options.customRoomPropertiesForLobby = {"GameMap", "RoomPassword"};
        options.password = password;
        return options;
    }

    // The order of these three matters: members are built from top to bottom, and serving takes a
    // reference to regions.
    engine::testing::TestWorld world;
    LocalRegions regions;
    LoopServing serving;
    std::shared_ptr<SaveSystemDataArchitecture::PlayerData> record;
    // Both pointers are borrowed from objects that belong to the world's scene, so they must not
    // be deleted here.
    NetworkEventListener* hub = nullptr;
    GameNetworkManager* manager = nullptr;
};

struct SavedRegionCase {
    int saved;
    const char* region;
};
class MultiplayerSavedRegion : public Multiplayer, public ::testing::WithParamInterface<SavedRegionCase> {};

TEST_P(MultiplayerSavedRegion, ReconnectsToItsLobbyAsThePlayer) {
    SaveRegion(GetParam().saved);
    ASSERT_TRUE(Reconnect());
    EXPECT_EQ(Realtime::CloudRegion(), GetParam().region);
    EXPECT_TRUE(Realtime::InLobby());
    EXPECT_EQ(Realtime::NickName(), "Ann");
    EXPECT_EQ(Realtime::GameVersion(), "2.0");
    // The server's own count shows that the connection really arrived there, and that the player
    // made just one.
    EXPECT_EQ(regions[GetParam().region].stats().connections, 1u);
}

// 1 and 5 lead to asia and jp, while 100 and 150 both end in eu.
INSTANTIATE_TEST_SUITE_P(, MultiplayerSavedRegion,
                         ::testing::Values(SavedRegionCase{1, "asia"}, SavedRegionCase{5, "jp"},
                                           SavedRegionCase{100, "eu"}, SavedRegionCase{150, "eu"}));

struct SearchCase {
    int saved;
    bool searches;
};
class MultiplayerBestRegion : public Multiplayer, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(MultiplayerBestRegion, IsSearchedOnlyForShortUnnamedValues) {
    SaveRegion(GetParam().saved);
    // The first value tells whether a search was made, the second whether the result can be used.
    std::optional<std::pair<bool, bool>> outcome;
    // The return value says whether a search has begun. If not, the callback must already have run
    // inside this call, since nothing steps the world before the outcome is checked.
    const bool started = manager->FindBestRegion([&](bool searched, bool ok) { outcome = {searched, ok}; });
    EXPECT_EQ(started, GetParam().searches);
    if (!GetParam().searches) {
        ASSERT_TRUE(outcome);  // at once
        EXPECT_EQ(*outcome, std::make_pair(false, true));
        // Without a search the client has not even begun to connect, and the saved value stays as
        // it was.
        EXPECT_EQ(Realtime::NetworkClientState(), ClientState::PeerCreated);
        EXPECT_EQ(SavedRegion(), GetParam().saved);
        return;
    }
    ASSERT_TRUE(world.RunUntil([&] { return outcome.has_value(); }, 30));
    EXPECT_EQ(*outcome, std::make_pair(true, true));
    EXPECT_TRUE(Realtime::InLobby());
    // Every region answers as quickly here; the first in token order wins.
    EXPECT_EQ(Realtime::BestRegion(), "asia");
    // A successful search replaces the saved number, so 7, -1 and 99 all become Asia.
    EXPECT_EQ(SavedRegion(), static_cast<int>(Region::Asia));
}

// Short means at most two characters, the sign included: -1 has two and is searched, -12 has three
// and is not. 0 is short as well but is not searched, as it counts among the named values.
INSTANTIATE_TEST_SUITE_P(, MultiplayerBestRegion,
                         ::testing::Values(SearchCase{7, true}, SearchCase{-1, true}, SearchCase{99, true},
                                           SearchCase{123, false}, SearchCase{-12, false},
                                           SearchCase{0, false}, SearchCase{100, false}));

// Serves a single region whose token the game does not know, so a search can find a server and
// still have no region to save.
class MultiplayerStrangeRegion : public Multiplayer {
protected:
    MultiplayerStrangeRegion() : Multiplayer({"xx"}) {}
};

TEST_F(MultiplayerStrangeRegion, ABestRegionTheGameDoesNotNameIsNoSuccessAndLeavesTheSavedRegion) {
    SaveRegion(7);
    std::optional<std::pair<bool, bool>> outcome;
    ASSERT_TRUE(manager->FindBestRegion([&](bool searched, bool ok) { outcome = {searched, ok}; }));
    ASSERT_TRUE(world.RunUntil([&] { return outcome.has_value(); }, 30));
    // The search did take place, hence the first true, but "xx" maps to no region. The saved 7
    // therefore stays.
    EXPECT_EQ(*outcome, std::make_pair(true, false));
    EXPECT_EQ(SavedRegion(), 7);
}

TEST_F(Multiplayer, AConnectThatFailsAnswersFalse) {
    regions.servers.clear();  // nobody serves: the connect times out
    // This ends the attempt well within the 30 that Reconnect waits. Reconnect would also return
    // false without any answer, so the disconnect cause below is what proves the timeout.
    engine::Settings::Set(engine::realtime::kTimeoutSetting, "3");
    EXPECT_FALSE(Reconnect());
    EXPECT_EQ(Realtime::Client().disconnectCause(), engine::realtime::DisconnectCause::ClientTimeout);
}

TEST_F(Multiplayer, CreatingAnswersForEachOutcomeAndOthersSeeTheRoomsMapAndLock) {
    // There is no connection yet, so the manager answers by itself and the server never hears of
    // the room.
    auto offline = Create("Ann's Room", Map::MOUNTAIN);
    ASSERT_TRUE(offline);
    EXPECT_FALSE(offline->success);
    // -1 means that there is no server code. A successful create reports it too, so the flag and
    // not the code tells success from failure.
    EXPECT_EQ(offline->code, -1);
    EXPECT_EQ(regions["eu"].stats().rooms, 0u);

    TestClient& bob = Other("Bob");
    // Bob does not wait for his room; the reconnect that follows runs the world, which gives the
    // server time to create it.
    bob.client.CreateRoom("Taken", {});
    ASSERT_TRUE(Reconnect());
    auto taken = Create("Taken", Map::CITY);
    ASSERT_TRUE(taken);
    // The server's code for a name already in use reaches the callback unchanged. The player is
    // still in the lobby afterwards, so the next create needs no reconnect.
    EXPECT_EQ(taken->code, 32766);
    EXPECT_FALSE(taken->success);
    EXPECT_TRUE(Realtime::InLobby());

    TestClient& cid = Other("Cid");
    auto created = Create("Ann's Room", Map::MOUNTAIN, "pw");
    ASSERT_TRUE(created);
    EXPECT_TRUE(created->success);
    EXPECT_EQ(created->code, -1);
    ASSERT_TRUE(Realtime::InRoom());
    EXPECT_EQ(Realtime::CurrentRoom()->maxPlayers(), 12);
    world.RunFor(0.1f);
    // The count is asserted first because the index operator on the next line would add an empty
    // entry for a missing name.
    ASSERT_EQ(cid.lobby.count("Ann's Room"), 1u);
    EXPECT_EQ(cid.lobby["Ann's Room"].customProperties,
              (engine::realtime::Properties{{"GameMap", std::string("MOUNTAIN")},
                                            {"RoomPassword", std::string("locked")}}));
    // The password is the server's to check.
    cid.client.JoinRoom("Ann's Room", "guess");
    world.RunFor(0.1f);
    EXPECT_TRUE(cid.Saw("JoinRoomFailed 32750"));
    cid.client.JoinRoom("Ann's Room", "pw");
    EXPECT_TRUE(world.RunUntil([&] { return cid.client.inRoom(); }, 2));
}

TEST_F(Multiplayer, JoiningAnswersFalseOutsideTheLobbyAndNamesAWrongPassword) {
    // No connect has been made, so the player is in no lobby and the join is refused.
    EXPECT_FALSE(Join("Any")->success);
    TestClient& bob = Other("Bob");
    bob.client.CreateRoom("Locked", GameRoom("CITY", "pw"));
    ASSERT_TRUE(Reconnect());
    auto wrong = Join("Locked", "nope");
    ASSERT_TRUE(wrong);
    EXPECT_FALSE(wrong->success);
    // A wrong password has a message of its own, while a missing room gets the general one. Both
    // refusals leave the player able to try again on the same connection.
    EXPECT_STREQ(GameNetworkManager::JoinRefusalMessageKey(wrong->code), "wrongPassword");
    auto missing = Join("Missing");
    EXPECT_STREQ(GameNetworkManager::JoinRefusalMessageKey(missing->code), "canNotJoinToRoom");
    auto right = Join("Locked", "pw");
    ASSERT_TRUE(right);
    EXPECT_TRUE(right->success);
    EXPECT_TRUE(Realtime::InRoom());
}

TEST_F(Multiplayer, AnAnswerToAnAbandonedRequestReachesNobody) {
    ASSERT_TRUE(Reconnect());
    bool answered = false;
    // The manager is called directly because the Create helper would run the world until the
    // answer came. Here the request must still be open when the next one starts.
    manager->CreateRoom("Abandoned", Map::CITY, "", [&](bool, std::int32_t) { answered = true; });
    // The next request resets the hub's lists before the server answers the first.
    ASSERT_TRUE(Reconnect());
    EXPECT_FALSE(answered);
    EXPECT_TRUE(Realtime::InLobby());
}

TEST_F(Multiplayer, ReconnectingFromARoomLeavesItAndStartsWithAnEmptyCache) {
    TestClient& bob = Other("Bob");
    bob.client.CreateRoom("Bob's", GameRoom("CITY"));
    ASSERT_TRUE(Reconnect());
    ASSERT_EQ(manager->activeRooms.size(), 1u);
    ASSERT_TRUE(Create("Mine", Map::RACETRACK)->success);
    // Called without the helper so that the cache can be checked before the world runs again: it
    // is emptied at once, not when the new list arrives.
    manager->ReconnectToNetwork([](bool) {});
    EXPECT_TRUE(manager->activeRooms.empty());
    ASSERT_TRUE(world.RunUntil([] { return Realtime::InLobby(); }, 10));
    EXPECT_EQ(regions["eu"].stats().rooms, 1u);  // "Mine" emptied and went
    ASSERT_EQ(manager->activeRooms.size(), 1u);
    EXPECT_EQ(manager->activeRooms[0].roomName, "Bob's");
}

TEST_F(Multiplayer, TheRoomCacheFollowsTheLobbysUpdates) {
    TestClient& bob = Other("Bob");
    TestClient& cid = Other("Cid");
    bob.client.CreateRoom("City", GameRoom("CITY"));
    cid.client.CreateRoom("Track", GameRoom("RACETRACK", "pw"));
    ASSERT_TRUE(Reconnect());
    ASSERT_EQ(manager->activeRooms.size(), 2u);
    // The pointer is used only until the world runs again. After that the room is looked up anew,
    // since lobby updates change and remove cached entries.
    const NetworkRoom* track = manager->FindActiveRoom("Track");
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->gameMap, Map::RACETRACK);
    EXPECT_EQ(track->roomPassword, NetworkRoom::PasswordMarker);
    EXPECT_EQ(track->curPlayers, 1);
    EXPECT_EQ(track->maxPlayers, 12);

    Other("Dee").client.JoinRoom("City");
    world.RunFor(0.2f);
    EXPECT_EQ(manager->FindActiveRoom("City")->curPlayers, 2);
    cid.client.SetRoomProperties({}, false);
    world.RunFor(0.2f);
    // Cid has not left the room, but after the change to it the lobby no longer offers it, so the
    // cache drops it.
    EXPECT_EQ(manager->FindActiveRoom("Track"), nullptr);
}

// A short form of one line of the lobby's list. The defaults describe a room that can be joined,
// so a case spells out only what differs.
struct Entry {
    const char* name;
    engine::realtime::Properties properties;
    bool open = true, visible = true, removed = false;
};
engine::realtime::RoomInfo Info(const Entry& e, int players = 3) {
    return {e.name, e.open, e.visible, e.removed, players, 12, e.properties};
}
// The least a room needs to be listed: both properties present, and both of them strings.
const engine::realtime::Properties kCity{{"GameMap", std::string("CITY")}, {"RoomPassword", std::string()}};

TEST_F(Multiplayer, AListedRoomNamesOneOfTheThreeMapsAndCarriesBothProperties) {
    // The lists are handed straight to the manager, so no server is involved. "mountain" passes
    // because case does not matter, and "2" because it is the number of RACETRACK. "7" names no
    // map, "unlocked?" lacks the password property and "typed" holds an integer instead of a
    // string. "after" shows that a rejected entry does not stop the ones behind it.
    manager->OnRoomListUpdate({
        Info({"lower", {{"GameMap", std::string("mountain")}, {"RoomPassword", std::string()}}}),
        Info({"seven", {{"GameMap", std::string("7")}, {"RoomPassword", std::string()}}}),
        Info({"number", {{"GameMap", std::string("2")}, {"RoomPassword", std::string()}}}),
        Info({"unlocked?", {{"GameMap", std::string("CITY")}}}),
        Info({"typed", {{"GameMap", 1}, {"RoomPassword", std::string()}}}),
        Info({"after", kCity}),
    });
    std::vector<std::string> names;
    for (const auto& room : manager->activeRooms) names.push_back(room.roomName);
    EXPECT_EQ(names, (std::vector<std::string>{"lower", "number", "after"}));
    EXPECT_EQ(manager->FindActiveRoom("lower")->gameMap, Map::MOUNTAIN);
    EXPECT_EQ(manager->FindActiveRoom("number")->gameMap, Map::RACETRACK);

    // Updated in place; closed, invisible and removed rooms leave.
    manager->OnRoomListUpdate(
        {Info({"lower", {{"GameMap", std::string("MOUNTAIN")}, {"RoomPassword", std::string("locked")}}}, 7),
         Info({"number", kCity, false}), Info({"after", kCity, true, false})});
    ASSERT_EQ(manager->activeRooms.size(), 1u);
    // 7 replaces the 3 that Info gave the room in the first list.
    EXPECT_EQ(manager->activeRooms[0].curPlayers, 7);
    EXPECT_EQ(manager->activeRooms[0].roomPassword, "locked");
    // The room is open, visible and has valid properties, so the removed flag alone takes it out.
    manager->OnRoomListUpdate({Info({"lower", kCity, true, true, true})});
    EXPECT_TRUE(manager->activeRooms.empty());
}

TEST_F(Multiplayer, LoadingTheMainMenuClearsThePlayersDataAndDisconnectsAndAMapSceneResumesTheQueue) {
    // These scenes do nothing but set the scene type, so whatever the manager does on a load
    // follows from that type.
    engine::SceneManager::Register(
        "Loading", 1, [](engine::Scene&) { SceneDeterminer::SetSceneType(SceneType::LoadingScene); });
    engine::SceneManager::Register("Map", 2,
                                   [](engine::Scene&) { SceneDeterminer::SetSceneType(SceneType::Game); });
    engine::SceneManager::Register(
        "Menu", 3, [](engine::Scene&) { SceneDeterminer::SetSceneType(SceneType::MainMenu); });
    // Persistent, as in the game.
    engine::DontDestroyOnLoad(hub->gameObject());
    engine::DontDestroyOnLoad(manager->gameObject());
    engine::DontDestroyOnLoad(SaveSystem::Instance()->gameObject());
    RegisterWindowTemplates();  // the loading indicator

    ASSERT_TRUE(Reconnect());
    ASSERT_TRUE(Create("Room", Map::CITY)->success);
    // Gives the player something to lose; otherwise the check for empty properties at the end
    // would pass without any clearing.
    Realtime::SetLocalPlayerProperties({{"PlayerData", "{}"}});
    world.RunFor(0.1f);
    ASSERT_FALSE(Realtime::LocalPlayer()->customProperties().empty());

    // The pause must survive the loading scene, with the player still in the room, and end only
    // when the map's scene is up.
    Realtime::SetMessageQueueRunning(false);
    world.LoadScene("Loading");
    EXPECT_FALSE(Realtime::IsMessageQueueRunning());
    EXPECT_TRUE(Realtime::InRoom());
    world.LoadScene("Map");
    EXPECT_TRUE(Realtime::IsMessageQueueRunning());

    world.LoadScene("Menu");
    // The disconnect begins during the load itself, but it completes only while the world runs.
    EXPECT_EQ(Realtime::NetworkClientState(), ClientState::Disconnecting);
    EXPECT_TRUE(
        world.RunUntil([] { return Realtime::NetworkClientState() == ClientState::Disconnected; }, 5));
    EXPECT_TRUE(Realtime::LocalPlayer()->customProperties().empty());
    world.RunFor(0.1f);
    // Ann was alone in the room, so it disappears from the server once her connection has ended.
    EXPECT_EQ(regions["eu"].stats().rooms, 0u);
}

}  // namespace
