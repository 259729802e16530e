// The web server under load, on loopback:
//   - GetUserID and SyncPlayerData with 1, 8 and 64 kept-alive clients: requests per second, p50 and
//     p99, beside a bare server of the same HTTP library (Boost.Beast) that answers a constant with
//     as many threads; "vs_bare" is the page's rate over the bare server's (goal for GetUserID: 0.8).
//   - GetUserID from 8 clients while 1,000 other connections trickle a request or idle (goal: p99
//     under 100 ms).
//   - Reading the packets of a sync, against its size (linear).
//
//   cmake --build build/release --target bench_WebServer && build/release/server/web/bench_WebServer

#include "web/WebServer.h"

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "server/RawConnection.h"
#include "web/Database.h"
#include "web/PacketList.h"

namespace {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Each client counts this time from its own start and finishes a request it has begun, so a run
// lasts a little longer. The rates divide by the measured time, not by this value.
constexpr auto kRunTime = 1500ms;

// hardware_concurrency may return 0 when the count is unknown, which the clamp turns into 2
// threads. 4 cores give 4 threads, 64 give 16.
int ServingThreads() {
    return std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 2, 16);
}

// The bare server: reads a request, answers the same text, keeps the connection.
class BareServer {
public:
    // Port 0 lets the system pick a free port, which Port() reads back.
    BareServer() : acceptor_(net::make_strand(io_), {net::ip::make_address("127.0.0.1"), 0}) {
        // The first accept is queued before the threads start. With no work pending, io_.run()
        // would return at once and the threads would end.
        Accept();
        for (int i = 0; i < ServingThreads(); ++i) threads_.emplace_back([this] { io_.run(); });
    }
    // An accept is normally still pending, so run() would not return by itself. stop() ends it,
    // and the joins make sure no handler is running when the members are destroyed.
    ~BareServer() {
        io_.stop();
        for (auto& thread : threads_) thread.join();
    }
    int Port() const { return acceptor_.local_endpoint().port(); }

private:
    // One connection. Its pending handler holds a shared pointer to it, so it lives as long as a
    // read or write is under way. When one fails, no other is queued, the last pointer goes and
    // the socket closes.
    struct Session : std::enable_shared_from_this<Session> {
        explicit Session(tcp::socket socket) : stream(std::move(socket)) {}
        void Read() {
            // Clears the request so that nothing of the previous one is left in it. The buffer is
            // kept, because it may already hold bytes read beyond that request.
            request = {};
            http::async_read(stream, buffer, request,
                             [self = shared_from_this()](beast::error_code ec, std::size_t) {
                                 if (ec) return;
                                 // The response is a member, not a local, because the asynchronous
                                 // write uses it after this handler has returned.
                                 self->response = {http::status::ok, self->request.version()};
                                 self->response.set(http::field::content_type, "text/plain; charset=utf-8");
                                 self->response.body() = "((Successful))0123456789abcdef";
                                 self->response.keep_alive(self->request.keep_alive());
                                 // Sets the Content-Length from the body, so it has to follow the
                                 // body's assignment. On a connection that stays open the client
                                 // needs the length to know where the answer ends.
                                 self->response.prepare_payload();
                                 http::async_write(self->stream, self->response,
                                                   [self](beast::error_code ec, std::size_t) {
                                                       // The next read starts only once the answer is
                                                       // written, so the response is never replaced while
                                                       // it is being sent.
                                                       if (!ec) self->Read();
                                                   });
                             });
        }
        beast::tcp_stream stream;
        beast::flat_buffer buffer;
        http::request<http::string_body> request;
        http::response<http::string_body> response;
    };

    void Accept() {
        // Each connection gets a strand of its own: its handlers never run at the same time,
        // although all the threads share io_, and Session needs no lock.
        acceptor_.async_accept(net::make_strand(io_), [this](beast::error_code ec, tcp::socket socket) {
            if (ec) return;
            // Turns off Nagle's algorithm, which could hold back small answers and distort the
            // latencies.
            socket.set_option(tcp::no_delay(true));
            std::make_shared<Session>(std::move(socket))->Read();
            Accept();
        });
    }

    // Declared first and so destroyed last, after the acceptor that uses it.
    net::io_context io_;
    tcp::acceptor acceptor_;
    std::vector<std::thread> threads_;
};

// The web server with a fresh database in a temporary folder.
struct GameServer {
    std::filesystem::path folder;
    std::unique_ptr<web::Database> database;
    std::unique_ptr<web::WebServer> server;
    int port = 0;

    GameServer() {
        std::string pattern = (std::filesystem::temp_directory_path() / "curbside-bench-XXXXXX").string();
        // mkdtemp replaces the X's in place, so the pattern must be a writable string. It then
        // holds the real folder name.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
        folder = pattern;
        database = std::make_unique<web::Database>(folder / "web.db");
        server = std::make_unique<web::WebServer>(*database);
        port = server->Start();
    }
    ~GameServer() {
        // The server was built on a reference to the database, so it goes first. The folder is
        // removed last, when the database object is gone.
        server.reset();
        database.reset();
        std::filesystem::remove_all(folder);
    }
};

std::string FormPost(const std::string& body) {
    return web::testing::RawConnection::FormPost(body);
}

// Percent-encodes a form value, leaving letters, digits and - _ . ~ as they are. A quote (0x22)
// becomes %22 and a space %20.
std::string Encoded(const std::string& text) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    // Unsigned, because isalnum is undefined for negative values and the shift below must give a
    // digit index from 0 to 15. The byte 0xC3 gives C and 3.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 15];
        }
    }
    return out;
}

// A whole first upload of a player: the fifteen fields, about 6 KB as a form.
std::string SyncBody(const std::string& authId) {
    nlohmann::json cars = nlohmann::json::array();
    for (int i = 0; i < 6; ++i)
        cars.push_back(
            {{"CarID", "car_" + std::to_string(i)},
             {"IsSelected", i == 0},
             {"BodyMaterial", {{"MainColor", "#A03020FF"}, {"Metallic", 0.4}, {"Smoothness", 0.7}}},
             {"Stickers", nlohmann::json::array()},
             {"EngineStage", 2},
             {"Wheels", {"w1", "w2"}}});
    const std::vector<std::pair<std::string, std::string>> fields{
        {"Username", "Ana Driver"},
        {"Gold", "250"},
        {"Cash", "15000"},
        {"UserLevel", "7"},
        {"TestDriveCars", R"([{"CarID":"car_9","Count":1}])"},
        {"AppVersionHistory", R"(["0.1.0","0.2.0"])"},
        {"Cars", cars.dump()},
        {"ExpData", R"({"Exp":1234,"Level":7})"},
        {"SettingsData", R"({"Music":true,"Sound":true,"Quality":2,"Language":"English"})"},
        {"TutorialData", R"({"MainMenu":true,"InGame":true})"},
        {"LevelSystemData", R"({"Parking":[1,2,3,4,5],"Drift":[1,2]})"},
        {"DailySystemsData", R"({"Missions":[],"RewardDay":3})"},
        {"EventSystemData", R"({"Completed":[]})"},
        {"NetworkData", R"({"Region":"eu"})"},
        {"OtherData", R"({"PlayedBefore":true,"TakenPromos":["SUMMER"]})"},
    };
    nlohmann::json packets = nlohmann::json::array();
    // Every value is a string, even one that holds JSON itself, so dump() escapes its inner
    // quotes. Encoded then turns each such \" into %5C%22, which adds much to the request's size.
    for (const auto& [field, value] : fields) packets.push_back({{"field", field}, {"value", value}});
    // authId goes in unencoded, so it must hold no character with a meaning in a form, such as &
    // or =. The callers use letters, digits and hyphens.
    return "Event=SyncPlayerData&authID=" + authId + "&packets=" + Encoded(packets.dump());
}

// The result of one run. The rate and latencies stay 0 when no request was answered. A client
// stops at its first failure, so failures is at most the number of clients.
struct Load {
    double perSecond = 0;
    double p50 = 0;  // microseconds
    double p99 = 0;
    std::size_t failures = 0;
};

// `clients` kept-alive connections each sending its n-th request and waiting for the answer, for
// kRunTime.
Load DriveEach(int port, int clients, const std::function<std::string(int client, int n)>& requestFor);

// The same, each client sending the same request again and again.
Load Drive(int port, int clients, const std::function<std::string(int client)>& requestFor) {
    // The requests are built before the run, so the latencies hold only the cost of copying them.
    // The lambda may refer to this vector because DriveEach joins its threads before it returns.
    std::vector<std::string> requests;
    for (int c = 0; c < clients; ++c) requests.push_back(requestFor(c));
    return DriveEach(port, clients, [&requests](int c, int) -> const std::string& {
        return requests[static_cast<std::size_t>(c)];
    });
}

Load DriveEach(int port, int clients, const std::function<std::string(int client, int n)>& requestFor) {
    // One list per client, each written by its own thread only and read after the joins, so no
    // lock is needed.
    std::vector<std::vector<float>> latencies(static_cast<std::size_t>(clients));
    std::atomic<std::size_t> failures{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            // Connects before waiting for go, so that the client's own kRunTime begins with an
            // open connection.
            web::testing::RawConnection connection(port);
            auto& mine = latencies[static_cast<std::size_t>(c)];
            // Keeps the list from growing, and so copying itself, between the timed requests until
            // it holds 200,000 answers.
            mine.reserve(200000);
            while (!go) std::this_thread::yield();
            const auto end = Clock::now() + kRunTime;
            while (connection.Connected()) {
                const auto start = Clock::now();
                // Checked only before sending: a request begun in time is still waited for and
                // counted.
                if (start >= end) break;
                // The number of answers so far serves as n, so the first request gets 0 and no
                // number repeats within a client. requestFor runs after the clock has started, so
                // its time is part of the latency. A server that answers but then closes the
                // connection counts as a failure too, as the clients are to be kept alive.
                if (!connection.Send(requestFor(c, static_cast<int>(mine.size()))) ||
                    connection.ReceiveReply(30s).empty() || connection.ClosedByServer()) {
                    ++failures;
                    break;
                }
                mine.push_back(std::chrono::duration<float, std::micro>(Clock::now() - start).count());
            }
        });
    }
    const auto start = Clock::now();
    go = true;
    for (auto& thread : threads) thread.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::vector<float> all;
    for (const auto& mine : latencies) all.insert(all.end(), mine.begin(), mine.end());
    Load load;
    // Set before the early return, so that a run without a single answer still reports its
    // failures.
    load.failures = failures;
    if (all.empty()) return load;
    std::sort(all.begin(), all.end());
    load.perSecond = static_cast<double>(all.size()) / seconds;
    // Indexes into the sorted latencies: 200 answers give index 100 here and 198 for p99, while a
    // single answer gives index 0 for both.
    load.p50 = all[all.size() / 2];
    load.p99 = all[std::min(all.size() - 1, all.size() * 99 / 100)];
    return load;
}

void Report(benchmark::State& state, const Load& page) {
    state.counters["req_per_s"] = page.perSecond;
    state.counters["p50_us"] = page.p50;
    state.counters["p99_us"] = page.p99;
    state.counters["failures"] = static_cast<double>(page.failures);
}

// Adds the bare server's figures to the page's. The failures written by the first Report are
// replaced by the sum of both runs, so a failure on either side shows.
void Report(benchmark::State& state, const Load& page, const Load& bare) {
    Report(state, page);
    state.counters["bare_req_per_s"] = bare.perSecond;
    state.counters["bare_p50_us"] = bare.p50;
    state.counters["bare_p99_us"] = bare.p99;
    // 0 when the bare server answered nothing, instead of a division by zero.
    state.counters["vs_bare"] = bare.perSecond > 0 ? page.perSecond / bare.perSecond : 0;
    state.counters["failures"] = static_cast<double>(page.failures + bare.failures);
}

void BM_GetUserID(benchmark::State& state) {
    const int clients = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Load bare;
        {
            // Lives in a block of its own, so its threads have ended before the web server starts
            // and the two do not compete for the cores.
            BareServer server;
            bare = Drive(server.Port(), clients, [](int c) {
                return FormPost("Event=GetUserID&authID=google-player-" + std::to_string(c));
            });
        }
        GameServer server;
        // Asks for each player's id once before the run, so that the measured requests are for
        // players the database has already met.
        for (int c = 0; c < clients; ++c) server.database->UserIdFor("google-player-" + std::to_string(c));
        const Load page = Drive(server.port, clients, [](int c) {
            return FormPost("Event=GetUserID&authID=google-player-" + std::to_string(c));
        });
        Report(state, page, bare);
    }
}
// One iteration is already a full timed run against each server. The benchmark's own time includes
// starting and stopping them, so the counters are the result to read.
BENCHMARK(BM_GetUserID)->Arg(1)->Arg(8)->Arg(64)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// Every request from a player the server has not seen: each one makes a player record.
void BM_GetUserIDNewPlayers(benchmark::State& state) {
    const int clients = static_cast<int>(state.range(0));
    for (auto _ : state) {
        GameServer server;
        // Client 3's eighteenth request asks for new-player-3-17. With a fresh database in each
        // iteration, no id is ever asked for twice.
        const Load page = DriveEach(server.port, clients, [](int c, int n) {
            return FormPost("Event=GetUserID&authID=new-player-" + std::to_string(c) + "-" +
                            std::to_string(n));
        });
        Report(state, page);
    }
}
BENCHMARK(BM_GetUserIDNewPlayers)
    ->Arg(1)
    ->Arg(8)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_SyncPlayerData(benchmark::State& state) {
    const int clients = static_cast<int>(state.range(0));
    // Drive calls this once per client, so a client repeats one identical upload. Only its first
    // one reaches a database without that player's data.
    auto request = [](int c) { return FormPost(SyncBody("google-player-" + std::to_string(c))); };
    for (auto _ : state) {
        Load bare;
        {
            BareServer server;
            bare = Drive(server.Port(), clients, request);
        }
        GameServer server;
        const Load page = Drive(server.port, clients, request);
        Report(state, page, bare);
        state.counters["request_bytes"] = static_cast<double>(request(0).size());
    }
}
BENCHMARK(BM_SyncPlayerData)
    ->Arg(1)
    ->Arg(8)
    ->Arg(64)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// GetUserID from 8 clients while 500 connections trickle a request head and 500 say nothing.
void BM_GetUserIDBesideSlowClients(benchmark::State& state) {
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    // Both ends of the 1,000 slow connections are in this process, over 2,000 descriptors, while a
    // usual soft limit is 1,024. The soft limit is raised to 8,192 or to the hard limit if that is
    // lower, and never reduced: 1,024 with a hard limit of 4,096 becomes 4,096.
    files.rlim_cur = std::max<rlim_t>(files.rlim_cur, std::min<rlim_t>(files.rlim_max, 8192));
    setrlimit(RLIMIT_NOFILE, &files);
    for (auto _ : state) {
        GameServer server;
        // Declared after the server, so these connections close before it is destroyed.
        std::vector<std::unique_ptr<web::testing::RawConnection>> slow;
        for (int i = 0; i < 1000; ++i) {
            slow.push_back(std::make_unique<web::testing::RawConnection>(server.port));
            // The even connections send a head that stops inside a header's value. The odd ones
            // send nothing.
            if (i % 2 == 0)
                slow.back()->Send("POST /DUNVEX/SaveSystem.php HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ");
        }
        std::atomic<bool> done{false};
        std::thread trickle([&] {
            while (!done) {
                // Steps over the silent connections. Each letter lengthens the unfinished header
                // value, so the head never reaches its end.
                for (std::size_t i = 0; i < slow.size(); i += 2) slow[i]->Send("a");
                std::this_thread::sleep_for(50ms);
            }
        });
        for (int c = 0; c < 8; ++c) server.database->UserIdFor("google-player-" + std::to_string(c));
        const Load page = Drive(server.port, 8, [](int c) {
            return FormPost("Event=GetUserID&authID=google-player-" + std::to_string(c));
        });
        // Must be set before the join, which would otherwise wait forever. The join in turn must
        // come before slow is destroyed, as the thread uses it.
        done = true;
        trickle.join();
        Report(state, page);
    }
}
BENCHMARK(BM_GetUserIDBesideSlowClients)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// One packet carrying a member of many small values, of about `range(0)` bytes.
void BM_ReadPackets(benchmark::State& state) {
    std::string text = R"([{"field":"Gold","value":"8","skipped":[)";
    while (text.size() < static_cast<std::size_t>(state.range(0))) text += R"({"a":1},)";
    // Replaces the comma after the last element with the end of the array. This relies on the loop
    // having run at least once, which the smallest size, 64 KB, ensures.
    text.back() = ']';
    text += "}]";
    for (auto _ : state) benchmark::DoNotOptimize(web::PacketList::Read(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size()));
    // The text's real length, a few bytes over range(0), is the N against which the linear fit is
    // made.
    state.SetComplexityN(static_cast<std::int64_t>(text.size()));
}
// Runs 64 KB, 256 KB, 1 MB, 4 MB and, as the upper end, 8 MB.
BENCHMARK(BM_ReadPackets)->RangeMultiplier(4)->Range(64 << 10, 8 << 20)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
