// curbside-rooms started as a program, as the README says, and played against by a client.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "rooms/ChildProgram.h"
#include "rooms/RoomsHarness.h"

namespace {
using namespace rooms::testing;

TEST(RoomsProgram, ServesTheRegionsOfItsCommandLineUntilItIsStopped) {
    // Both ports are picked before the program starts, because its command line and the client's
    // region list must name the same numbers.
    const std::uint16_t eu = FreePort();
    const std::uint16_t jp = FreePort();
    ChildProgram program(CURBSIDE_ROOMS_PROGRAM,
                         {"--region", "eu=127.0.0.1:" + std::to_string(eu), "--region",
                          "jp=127.0.0.1:" + std::to_string(jp), "--app-id", kAppId});
    ASSERT_TRUE(program.running());
    // The client below connects to jp, so the test waits for that region's line; connecting sooner
    // could find nobody listening.
    ASSERT_TRUE(program.WaitForLine("region jp on 127.0.0.1:" + std::to_string(jp))) << program.output();

    // The server answers from its own process: the client is served until it hears back.
    double now = 0;
    // The empty token list keeps a server from starting in this process; SetRegions then gives the
    // client the program's addresses.
    LocalRegions none(std::vector<std::string>{});
    TestClient player(now, none, "Ann");
    player.client.SetRegions({{"eu", "127.0.0.1", eu}, {"jp", "127.0.0.1", jp}});
    // Each round moves the client's clock by a sixtieth of a second but sleeps one real
    // millisecond, so 5000 rounds are at least 5 real seconds and about 83 on the client's clock.
    auto until = [&](const std::function<bool()>& done) {
        for (int i = 0; i < 5000 && !done(); ++i) {
            now += kFrame;
            player.client.Service();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    };
    ASSERT_TRUE(player.client.ConnectToRegion("jp"));
    ASSERT_TRUE(until([&] { return player.client.isConnectedAndReady(); }));
    ASSERT_TRUE(player.client.CreateRoom("From the program", {}));
    ASSERT_TRUE(until([&] { return player.client.inRoom(); }));

    EXPECT_EQ(program.Stop(), 0);
    EXPECT_TRUE(until([&] { return player.client.state() == rt::ClientState::Disconnected; }));
    EXPECT_EQ(player.client.disconnectCause(), rt::DisconnectCause::DisconnectByServerLogic);
}

}  // namespace
