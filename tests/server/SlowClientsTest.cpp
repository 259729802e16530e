#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "server/RawConnection.h"
#include "server/TestServer.h"

using namespace std::chrono_literals;
using web::testing::RawConnection;
using web::testing::TestServer;

namespace {

using Clock = std::chrono::steady_clock;

const std::string kSlowHead = "POST /DUNVEX/SaveSystem.php HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ";

// How many connections this process may hold at both ends, up to a thousand.
int ConnectionsAllowed() {
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = std::max(files.rlim_cur, std::min<rlim_t>(files.rlim_max, 4096));
    setrlimit(RLIMIT_NOFILE, &files);
    return static_cast<int>(std::min<rlim_t>(1000, (files.rlim_cur - 200) / 2));
}

}  // namespace

TEST(SlowClients, PlayersAreServedWhileAThousandConnectionsTrickleOrIdle) {
    const int slow = ConnectionsAllowed();
    TestServer server;  // the operator's time limits: nothing is cut off while the test runs
    std::vector<std::unique_ptr<RawConnection>> held;
    for (int i = 0; i < slow; ++i) {
        held.push_back(std::make_unique<RawConnection>(server.port));
        ASSERT_TRUE(held.back()->Connected()) << i;
        // Every other one starts a request and never finishes it; the rest say nothing at all.
        if (i % 2 == 0) {
            ASSERT_TRUE(held.back()->Send(kSlowHead));
        }
    }
    std::atomic<bool> done{false};
    std::thread trickle([&] {
        while (!done) {
            for (std::size_t i = 0; i < held.size(); i += 2) held[i]->Send("a");
            std::this_thread::sleep_for(100ms);
        }
    });

    Clock::duration slowest{};
    for (int i = 0; i < 20; ++i) {
        const auto start = Clock::now();
        const std::string reply = server.GetUserId("google-player-" + std::to_string(i));
        slowest = std::max(slowest, Clock::now() - start);
        EXPECT_EQ(reply.rfind("((Successful))", 0), 0u) << reply;
    }
    done = true;
    trickle.join();

    // A generous bound that only a held-up server misses; bench_WebServer measures the real figure.
    EXPECT_LT(slowest, 2s);
    const auto stillOpen = std::count_if(
        held.begin(), held.end(), [](const auto& connection) { return !connection->WaitForClose(0ms); });
    EXPECT_EQ(stillOpen, slow) << "the slow connections were held open, not refused";
}

TEST(SlowClients, ARequestMustArriveInTimeAndAnIdleConnectionIsClosed) {
    web::WebServer::Options options;
    options.requestTimeout = 400ms;
    options.keepAliveTimeout = 200ms;
    TestServer server(options);

    // A head trickled a byte every 50 ms is cut off, unanswered, once its time is up.
    RawConnection trickling(server.port);
    ASSERT_TRUE(trickling.Send(kSlowHead));
    const auto start = Clock::now();
    std::string answered;
    while (!trickling.ClosedByServer() && Clock::now() - start < 5s) {
        trickling.Send("a");
        answered += trickling.ReceiveUntilClosed(50ms);
    }
    const auto trickled = Clock::now() - start;
    EXPECT_TRUE(trickling.ClosedByServer());
    EXPECT_EQ(answered, "");
    EXPECT_GE(trickled, 350ms);
    EXPECT_LT(trickled, 3s);

    // A connection that never sends anything is closed too.
    RawConnection silent(server.port);
    EXPECT_TRUE(silent.WaitForClose(3s));

    // Requests 100 ms apart keep a connection: the limits are per request, not per connection.
    RawConnection kept(server.port);
    for (int i = 0; i < 8; ++i) {
        ASSERT_TRUE(kept.Send(RawConnection::FormPost("Event=GetUserID&authID=google-player-0001"))) << i;
        const std::string reply = kept.ReceiveReply(3s);
        ASSERT_EQ(RawConnection::Status(reply), 200) << i;
        EXPECT_EQ(RawConnection::Body(reply).rfind("((Successful))", 0), 0u);
        std::this_thread::sleep_for(100ms);
    }
    // Left idle, it is closed after the idle time.
    const auto idleFrom = Clock::now();
    EXPECT_TRUE(kept.WaitForClose(3s));
    EXPECT_GE(Clock::now() - idleFrom, 50ms);
}
