// Two players on one room server: `curbside-rooms` and two headless game instances, each with its
// own data folder, driven by clicks and typing from the command line. The first creates a room,
// the second joins it from the lobby's list; each sees the other's car spawned hidden and then
// dressed from its published data, a chat line and the join notice cross over, and when the second
// quits the first hears that it left. Multiplayer opens at level 3 by default; the games fetch a
// remote configuration, served here, that opens it to new players.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "rooms/ChildProgram.h"

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Program = rooms::testing::ChildProgram;

// Generous: a loaded machine runs the games' frames slowly.
constexpr auto kTimeout = std::chrono::seconds(90);
constexpr const char* kAppId = "two-instances-test";

// The remote configuration as the game fetches it: one JSON object of key/value pairs, a record's
// value its JSON text. It opens multiplayer from level 1.
class RemoteConfigServer {
public:
    RemoteConfigServer() {
        server_.Get("/config", [this](const httplib::Request&, httplib::Response& response) {
            ++requests;
            response.set_content(
                R"({"UnlockMultiplayer":"{\"AchieveMethod\":\"ByReachLevel\",\"NecessaryLevel\":1,\"NecessaryPrice\":null}"})",
                "application/json");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // A stop before the accept loop runs would be missed.
        while (!server_.is_running()) std::this_thread::yield();
    }
    ~RemoteConfigServer() {
        server_.stop();
        thread_.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/config"; }

    std::atomic<int> requests{0};

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

// Waits until every program's log holds its text, reading the others too so that no pipe fills.
bool WaitFor(std::vector<std::pair<Program*, std::string>> wanted, std::vector<Program*> others = {}) {
    const auto end = Clock::now() + kTimeout;
    while (Clock::now() < end) {
        bool all = true;
        for (auto& [program, text] : wanted) all = program->Has(text) && all;
        if (all) return true;
        for (Program* other : others) other->Drain();
        wanted.front().first->Drain(50);
    }
    return false;
}

class TwoInstances : public ::testing::Test {
protected:
    TwoInstances() : folder(fs::temp_directory_path() / ("curbside-two-" + std::to_string(getpid()))) {
        fs::remove_all(folder);
        fs::create_directories(folder / "a");
        fs::create_directories(folder / "b");
        port = rooms::testing::FreePort();
    }
    ~TwoInstances() override { fs::remove_all(folder); }

    std::vector<std::string> Environment() const {
        return {"CURBSIDE_REALTIME_REGIONS={\"eu\":\"127.0.0.1:" + std::to_string(port) + "\"}",
                std::string("CURBSIDE_REALTIME_APP_ID=") + kAppId,
                // No web server: both play offline.
                "CURBSIDE_WEB_SERVER_BASE_URL=http://127.0.0.1:9/DUNVEX",
                "CURBSIDE_REMOTE_CONFIG_URL=" + config.Url()};
    }
    std::vector<std::string> Game(const std::string& name, const std::vector<std::string>& clicks) const {
        std::vector<std::string> args{"--headless", "--data-dir", (folder / name).string()};
        for (const auto& click : clicks) {
            args.push_back("--click");
            args.push_back(click);
        }
        return args;
    }

    // New players, side by side: each signs in as a guest, follows the menu's tutorial (buys the car
    // it shows, drives into the first parking level), and quits.
    void NewPlayersWithACar(const std::vector<std::string>& names) {
        std::vector<std::unique_ptr<Program>> games;
        for (const auto& name : names)
            games.push_back(std::make_unique<Program>(
                CURBSIDE_GAME_PROGRAM,
                Game(name, {"GuestLoginButton", "GarageButton",
                            "Canvas/Screens/GarageScreen/Content/ActionButtons/BuyButton",
                            "Canvas/CurrencyTransaction/PurchaseRequestPopup/Panel/YesButton", "DriveButton",
                            "ParkingModeButton", "ParkingLevel_1", "ParkingLevelPlayButton"}),
                Environment()));
        std::vector<std::pair<Program*, std::string>> bought;
        for (auto& game : games) {
            ASSERT_TRUE(game->running());
            bought.emplace_back(game.get(), "Purchase_Car_");
            bought.emplace_back(game.get(), "loaded scene \"Map_City\"");
        }
        ASSERT_TRUE(WaitFor(bought)) << games.front()->output();
        for (auto& game : games) game->Stop();
    }

    // From the menu through the mode choice to the room's map, through the first drive's questions.
    static std::vector<std::string> IntoTheRoom(std::vector<std::string> lobby) {
        // The sequel's popup greets a player once the menu's tutorial is over.
        std::vector<std::string> clicks{"Canvas/Popups/Tremjo2Popup/Content/Panel/CloseButton", "DriveButton",
                                        "MultiplayerModeButton"};
        clicks.insert(clicks.end(), lobby.begin(), lobby.end());
        for (const char* click : {"ArrowsButton", "InGameTutorialCanvas/ControlsPanel/ContinueButton",
                                  "NormalButton", "InGameTutorialCanvas/GasPedalPanel/ContinueButton"})
            clicks.emplace_back(click);
        return clicks;
    }

    RemoteConfigServer config;
    fs::path folder;
    std::uint16_t port = 0;
};

TEST_F(TwoInstances, CreateAndJoinOneRoomSeeEachOthersCarsChatAndLeave) {
    Program rooms(CURBSIDE_ROOMS_PROGRAM, {"--region", "eu=127.0.0.1:" + std::to_string(port), "--app-id",
                                           kAppId, "--game-version", "2.0"});
    ASSERT_TRUE(rooms.running());
    ASSERT_TRUE(WaitFor({{&rooms, "region eu on 127.0.0.1:" + std::to_string(port)}})) << rooms.output();

    NewPlayersWithACar({"a", "b"});
    if (HasFatalFailure()) return;
    EXPECT_EQ(config.requests, 2) << "each game fetches the remote configuration once";

    Program ann(CURBSIDE_GAME_PROGRAM,
                Game("a", IntoTheRoom({"SelectModeCreateRoomButton", "CreateRoomButton"})), Environment());
    ASSERT_TRUE(ann.running());
    // Her own car: made hidden, then dressed from her own published data.
    ASSERT_TRUE(WaitFor({{&ann, "'s car spawned hidden (own)"}, {&ann, "'s car is ready (own)"}}, {&rooms}))
        << ann.output();

    // Bob joins the room of the lobby's list, sees Ann on the player list and, once his own car is on
    // the mini-map, chats.
    auto bobs = IntoTheRoom({"SelectModeJoinRoomButton", "LobbyRoom"});
    for (const char* click : {"PlayerListButton", "wait:PlayerListItem", "wait:LocalPlayerIndicator",
                              "ChatButton", "MessageInputField=hello from b", "SendButton"})
        bobs.emplace_back(click);
    Program bob(CURBSIDE_GAME_PROGRAM, Game("b", bobs), Environment());
    ASSERT_TRUE(bob.running());
    // Each sees the other's car: hidden first, then ready once its data was read.
    ASSERT_TRUE(WaitFor({{&bob, "'s car spawned hidden (own)"},
                         {&bob, "'s car spawned hidden\n"},
                         {&bob, "'s car is ready\n"},
                         {&ann, "'s car spawned hidden\n"},
                         {&ann, "'s car is ready\n"}},
                        {&rooms}))
        << "ann:\n"
        << ann.output() << "\nbob:\n"
        << bob.output();
    // Bob's line reaches Ann; Ann, the room's master, announces Bob to both.
    ASSERT_TRUE(WaitFor({{&ann, "Multiplayer: chat Text from "},
                         {&ann, ": hello from b"},
                         {&bob, "Multiplayer: chat Joined from "}},
                        {&rooms}))
        << "ann:\n"
        << ann.output() << "\nbob:\n"
        << bob.output();

    // Bob quits; Ann hears that he left.
    bob.Stop();
    ASSERT_TRUE(WaitFor({{&ann, "Multiplayer: chat Left from "}}, {&rooms})) << ann.output();
    EXPECT_EQ(ann.output().find("PlayerNetwork: a car state packet"), std::string::npos);
    ann.Stop();
    rooms.Stop();
}

}  // namespace
