// curbside-rooms started as a program, as the README says, and played against by a client.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "rooms/RoomsHarness.h"

extern char** environ;

namespace {
using namespace rooms::testing;

// A UDP port the system says is free.
std::uint16_t FreePort() {
    const int s = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t size = sizeof address;
    getsockname(s, reinterpret_cast<sockaddr*>(&address), &size);
    close(s);
    return ntohs(address.sin_port);
}

// The program with its standard error in a pipe.
class Program {
public:
    explicit Program(std::vector<std::string> args) {
        int fds[2];
        if (pipe(fds) != 0) throw std::runtime_error("pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        args.insert(args.begin(), CURBSIDE_ROOMS_PROGRAM);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        out_ = fds[0];
    }
    ~Program() {
        if (pid_ > 0 && !stopped_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        close(out_);
    }
    bool running() const { return pid_ > 0; }
    // Waits up to ten seconds for a line holding the text.
    bool WaitForLine(const std::string& text) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < end) {
            if (output_.find(text) != std::string::npos) return true;
            pollfd fd{out_, POLLIN, 0};
            if (poll(&fd, 1, 100) > 0) {
                char buffer[512];
                const ssize_t n = read(out_, buffer, sizeof buffer);
                if (n <= 0) return output_.find(text) != std::string::npos;
                output_.append(buffer, static_cast<std::size_t>(n));
            }
        }
        return false;
    }
    // Stops it as Ctrl-C does; its exit status.
    int Stop() {
        kill(pid_, SIGINT);
        int status = 0;
        waitpid(pid_, &status, 0);
        stopped_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    const std::string& output() const { return output_; }

private:
    pid_t pid_ = -1;
    int out_ = -1;
    bool stopped_ = false;
    std::string output_;
};

TEST(RoomsProgram, ServesTheRegionsOfItsCommandLineUntilItIsStopped) {
    const std::uint16_t eu = FreePort();
    const std::uint16_t jp = FreePort();
    Program program({"--region", "eu=127.0.0.1:" + std::to_string(eu), "--region",
                     "jp=127.0.0.1:" + std::to_string(jp), "--app-id", kAppId});
    ASSERT_TRUE(program.running());
    ASSERT_TRUE(program.WaitForLine("region jp on 127.0.0.1:" + std::to_string(jp))) << program.output();

    // The server answers from its own process: the client is served until it hears back.
    double now = 0;
    LocalRegions none(std::vector<std::string>{});
    TestClient player(now, none, "Ann");
    player.client.SetRegions({{"eu", "127.0.0.1", eu}, {"jp", "127.0.0.1", jp}});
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
