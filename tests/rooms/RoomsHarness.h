/*
 * Runs room servers and scripted clients together, so that a test can step through network play
 * and then look at what happened. Loopback owns the clock, the servers and the clients; its Frame
 * moves the clock on, and its other helpers repeat frames until a condition holds or time is up.
 * TestClient turns callbacks into short strings in the order they arrive, and keeps the fuller
 * event data beside them. LoopServing does the same serving from the engine's loop, with the
 * engine's time in place of a manual clock. In both, clients read the clock by reference, so the
 * owner must outlive them and stay where it is.
 */
#pragma once
// Room servers and clients on loopback in the test's own thread: servers listen on ports the
// system chooses, clients read a manual clock, and Loopback::Frame serves every client and then
// every server once, so a request sent in one frame is answered in the next.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Loop.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/realtime/RoomClient.h"
#include "protocol/rooms/RegionAddress.h"
#include "rooms/RoomServer.h"

namespace rooms::testing {
namespace rt = engine::realtime;

inline constexpr const char* kAppId = "3b0c5d3e-test-application";
inline constexpr const char* kGameVersion = "2.0";
inline constexpr double kFrame = 1.0 / 60.0;

// Servers of the named regions.
class LocalRegions {
public:
    // Starts one server for each token, each from fresh options. The log callback holds this, so
    // the object must stay at its address while its servers live.
    explicit LocalRegions(std::vector<std::string> tokens = {"eu"},
                          const std::function<void(RoomServer::Options&)>& adjust = {}) {
        for (const auto& token : tokens) {
            RoomServer::Options options;
            options.region = token;
            options.appIds = {kAppId};
            options.log = [this](const std::string& line) { log.push_back(line); };
            // Called after the defaults are set, so a test can replace any of them, the region and
            // the log included.
            if (adjust) adjust(options);
            servers.push_back(std::make_unique<RoomServer>(options));
        }
    }
    RoomServer& operator[](const std::string& token) {
        for (auto& s : servers)
            if (s->region() == token) return *s;
        // An unknown token throws, so a misspelt region ends the test here instead of giving back
        // a wrong server.
        throw std::out_of_range("no region " + token);
    }
    std::vector<protocol::rooms::RegionAddress> Addresses() const {
        std::vector<protocol::rooms::RegionAddress> list;
        // The port is asked of the running server, since it isn't known before the server listens.
        for (auto& s : servers) list.push_back({s->region(), "127.0.0.1", s->port()});
        return list;
    }
    // The value of the game's region setting for these servers.
    std::string Setting() const {
        nlohmann::json json = nlohmann::json::object();
        for (auto& s : servers) json[s->region()] = "127.0.0.1:" + std::to_string(s->port());
        return json.dump();
    }
    // Serves every server once.
    void Service() {
        for (auto& s : servers) s->Service(0);
    }
    // Matches any part of a line, unlike TestClient::Saw, which needs the whole string.
    bool Logged(const std::string& fragment) const {
        for (const auto& line : log)
            if (line.find(fragment) != std::string::npos) return true;
        return false;
    }

    // Held by pointer so that a reference given out by operator[] stays good when the vector
    // grows.
    std::vector<std::unique_ptr<RoomServer>> servers;
    std::vector<std::string> log;
};

// A client that writes down everything it is told.
class TestClient : public rt::ServiceCallbacks, public rt::ObjectEvents {
public:
    // The clock is kept by reference and must outlive the client, while regions is read just here:
    // servers added later are not known to it. The nickname is also the user id, so two clients of
    // one name share an id. Since this is registered as the callback target, the object must not
    // move.
    TestClient(const double& clock, const LocalRegions& regions, const std::string& nickName)
        : client([&clock] { return clock; }) {
        client.SetAppId(kAppId);
        client.SetGameVersion(kGameVersion);
        client.SetNickName(nickName);
        client.SetUserId(nickName);
        client.SetRegions(regions.Addresses());
        client.AddCallbackTarget(this);
        client.SetObjectEvents(this);
    }

    // Compares whole strings: after "PlayerLeft 1 master 2" has been written down, asking for
    // "PlayerLeft 1" gives false.
    bool Saw(const std::string& event) const {
        return std::find(events.begin(), events.end(), event) != events.end();
    }
    std::int32_t actor() const { return client.localPlayer()->actorNumber(); }

    void OnConnected() override { events.push_back("Connected"); }
    void OnConnectedToMaster() override { events.push_back("ConnectedToMaster"); }
    void OnDisconnected(rt::DisconnectCause cause) override {
        events.push_back(std::string("Disconnected ") + rt::ToString(cause));
    }
    void OnRegionListReceived(const rt::RegionHandler& handler) override {
        // Kept as a member so that a test can look at the regions after the callback has returned.
        regionHandler = handler;
        events.push_back("RegionListReceived");
    }
    void OnJoinedLobby() override { events.push_back("JoinedLobby"); }
    void OnLeftLobby() override { events.push_back("LeftLobby"); }
    // Applies the list as changes to lobby: a room marked removed is erased, any other is added or
    // overwritten, and rooms not named stay as they were. Erasing a name that was never listed
    // does nothing.
    void OnRoomListUpdate(const std::vector<rt::RoomInfo>& rooms) override {
        events.push_back("RoomListUpdate");
        for (const auto& room : rooms) {
            if (room.removedFromList)
                lobby.erase(room.name);
            else
                lobby[room.name] = room;
        }
    }
    void OnCreatedRoom() override { events.push_back("CreatedRoom"); }
    // The code goes into the event and the message text is dropped, so tests don't depend on its
    // wording: code 32766 gives "CreateRoomFailed 32766".
    void OnCreateRoomFailed(std::int16_t code, const std::string&) override {
        events.push_back("CreateRoomFailed " + std::to_string(code));
    }
    void OnJoinedRoom() override { events.push_back("JoinedRoom"); }
    void OnJoinRoomFailed(std::int16_t code, const std::string&) override {
        events.push_back("JoinRoomFailed " + std::to_string(code));
    }
    void OnLeftRoom() override { events.push_back("LeftRoom"); }
    void OnPlayerEnteredRoom(const rt::PlayerPtr& player) override {
        events.push_back("PlayerEntered " + std::to_string(player->actorNumber()));
    }
    // When actor 1 leaves and the room already names actor 2 as master, this gives "PlayerLeft 1
    // master 2". It reads currentRoom, so the client must still be in the room.
    void OnPlayerLeftRoom(const rt::PlayerPtr& player) override {
        // What the room says about its master when the departure is heard.
        events.push_back("PlayerLeft " + std::to_string(player->actorNumber()) + " master " +
                         std::to_string(client.currentRoom()->masterClientId()));
    }
    // Records how many properties changed, not which: a change of three keys gives "RoomProperties
    // 3".
    void OnRoomPropertiesUpdate(const rt::Properties& changes) override {
        events.push_back("RoomProperties " + std::to_string(changes.size()));
    }
    void OnPlayerPropertiesUpdate(const rt::PlayerPtr& player, const rt::Properties& changes) override {
        events.push_back("PlayerProperties " + std::to_string(player->actorNumber()) + " " +
                         std::to_string(changes.size()));
    }
    // The whole event goes to instantiations and a short line to events, so its details can be
    // checked as well as its place among the other callbacks. OnRpc and OnStream work the same
    // way.
    void OnInstantiate(const rt::InstantiateEvent& event) override {
        instantiations.push_back(event);
        events.push_back("Instantiate " + std::to_string(event.viewId));
    }
    void OnRpc(const rt::RpcEvent& event) override {
        calls.push_back(event);
        events.push_back("Rpc " + event.method);
    }
    void OnStream(const rt::StreamEvent& event) override {
        streams.push_back(event);
        events.push_back("Stream " + std::to_string(event.viewId));
    }

    rt::RoomClient client;
    std::vector<std::string> events;
    std::map<std::string, rt::RoomInfo> lobby;
    rt::RegionHandler regionHandler;
    std::vector<rt::InstantiateEvent> instantiations;
    std::vector<rt::RpcEvent> calls;
    std::vector<rt::StreamEvent> streams;
};

// Servers, clients and the clock they share.
class Loopback {
public:
    explicit Loopback(std::vector<std::string> tokens = {"eu"},
                      const std::function<void(RoomServer::Options&)>& adjust = {})
        : regions(std::move(tokens), adjust) {}

    // The new client has its settings but is not connected. The reference stays good when more
    // clients are added, because the vector holds pointers.
    TestClient& AddClient(const std::string& nickName) {
        clients.push_back(std::make_unique<TestClient>(now, regions, nickName));
        return *clients.back();
    }

    // Which servers serve in a frame (all unless set).
    std::function<bool(const std::string& region, long frame)> serves;

    // The clock and the frame number move first, so everybody in a frame sees the same time and
    // the first call passes frame 1 to serves. A server that serves turns down is left out for
    // this frame, while the clients run on.
    void Frame() {
        now += kFrame;
        ++frame;
        for (auto& c : clients) c->client.Service();
        for (auto& s : regions.servers)
            if (!serves || serves(s->region(), frame)) s->Service(0);
    }
    // Tests the condition before the first frame, so one that already holds costs no time. The
    // limit is in seconds of the manual clock: 10 are about 600 frames, run without sleeping.
    bool RunUntil(const std::function<bool()>& done, double seconds = 10) {
        const double end = now + seconds;
        while (!done()) {
            // The result is asked for again at the limit, so the caller gets the state as it is
            // now.
            if (now >= end) return done();
            Frame();
        }
        return true;
    }
    void RunFor(double seconds) {
        const double end = now + seconds;
        while (now < end) Frame();
    }

    // A client in the lobby of the region.
    TestClient& InLobby(const std::string& nickName, const std::string& region = "eu") {
        // The steps use EXPECT because ASSERT needs a function that returns void. A failed step is
        // reported, but the client is still returned and the test goes on.
        TestClient& c = AddClient(nickName);
        EXPECT_TRUE(c.client.ConnectToRegion(region));
        // The lobby can be joined once the client has reached the lobby server, so this state is
        // waited for before JoinLobby.
        EXPECT_TRUE(RunUntil([&] { return c.client.state() == rt::ClientState::ConnectedToLobbyServer; }));
        EXPECT_TRUE(c.client.JoinLobby());
        EXPECT_TRUE(RunUntil([&] { return c.client.inLobby(); }));
        return c;
    }
    // A client that created the room.
    TestClient& Creates(const std::string& nickName, const std::string& room,
                        const rt::RoomOptions& options = {}) {
        // InLobby is called with its default region, so Creates and Joins need a server for eu.
        TestClient& c = InLobby(nickName);
        EXPECT_TRUE(c.client.CreateRoom(room, options));
        // Waits for the end of Joining and not for inRoom, so a refusal ends the wait at once
        // instead of using up the 10 seconds. The next line tells success from failure.
        EXPECT_TRUE(RunUntil([&] { return c.client.state() != rt::ClientState::Joining; }));
        EXPECT_TRUE(c.client.inRoom()) << nickName << " could not create " << room;
        return c;
    }
    // A client that joined the room.
    TestClient& Joins(const std::string& nickName, const std::string& room,
                      const std::string& password = {}) {
        TestClient& c = InLobby(nickName);
        EXPECT_TRUE(TryJoin(c, room, password)) << nickName << " could not join " << room;
        return c;
    }
    // Gives false both when the client turns the request down at once and when the join fails
    // later. Nothing is reported to the test framework, so it suits joins that are meant to fail.
    bool TryJoin(TestClient& c, const std::string& room, const std::string& password = {}) {
        if (!c.client.JoinRoom(room, password)) return false;
        RunUntil([&] { return c.client.state() != rt::ClientState::Joining; });
        return c.client.inRoom();
    }
    // Runs a few frames so that everything sent so far has arrived.
    void Settle() {
        // One frame takes a message to the server and the next brings the result to the clients;
        // the other two leave room for an answer that sets off another message.
        for (int i = 0; i < 4; ++i) Frame();
    }

    // The order of these fields matters: members are destroyed in reverse, so the clients go
    // before the servers and before the clock they read.
    double now = 0;
    long frame = 0;
    LocalRegions regions;
    std::vector<std::unique_ptr<TestClient>> clients;
};

// Serves the servers, and clients of other players, from the engine's frame loop: after the
// game's own client, at the end of each frame.
class LoopServing {
public:
    // The step holds this and regions_, so the servers must outlive this object, and the
    // destructor must remove the step before the clients go.
    explicit LoopServing(LocalRegions& regions) : regions_(regions) {
        engine::Runtime::Current().AddStep(engine::LoopPhase::EndOfFrame, kHook, [this] {
            // Read once a frame into now, so the clients served in this step share one time. Until
            // the first step has run, they read 0.
            now = engine::Time::realtimeSinceStartupAsDouble();
            for (auto& c : clients) c->client.Service();
            regions_.Service();
        });
    }
    ~LoopServing() { engine::Runtime::Current().RemoveStep(kHook); }
    // A copy would have its own clock and clients, while the step would go on serving those of the
    // first object.
    LoopServing(const LoopServing&) = delete;
    LoopServing& operator=(const LoopServing&) = delete;

    TestClient& AddClient(const std::string& nickName) {
        clients.push_back(std::make_unique<TestClient>(now, regions_, nickName));
        return *clients.back();
    }

    double now = 0;
    std::vector<std::unique_ptr<TestClient>> clients;

private:
    static constexpr const char* kHook = "test-room-servers";
    LocalRegions& regions_;
};

}  // namespace rooms::testing
