#pragma once
// A program of the build started by a test as a player would start it, its standard error (the
// log) read while it runs, and a UDP port for it to serve on.
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace rooms::testing {

// A UDP port the system says is free.
inline std::uint16_t FreePort() {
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

class ChildProgram {
public:
    // `environment` adds to the test's own ("NAME=value" each); standard output is dropped.
    ChildProgram(const std::string& path, std::vector<std::string> args,
                 const std::vector<std::string>& environment = {}) {
        int fds[2];
        if (pipe(fds) != 0) throw std::runtime_error("pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        args.insert(args.begin(), path);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> variables(environment);
        for (char** e = environ; *e; ++e) variables.emplace_back(*e);
        std::vector<char*> envp;
        for (auto& v : variables) envp.push_back(v.data());
        envp.push_back(nullptr);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        out_ = fds[0];
    }
    ~ChildProgram() {
        if (pid_ > 0 && !stopped_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        close(out_);
    }
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;

    bool running() const { return pid_ > 0; }
    // Reads what the program wrote so far, waiting up to `waitMs` for the first of it.
    void Drain(int waitMs = 0) {
        for (;;) {
            pollfd fd{out_, POLLIN, 0};
            if (poll(&fd, 1, waitMs) <= 0) return;
            waitMs = 0;
            char buffer[4096];
            const ssize_t n = read(out_, buffer, sizeof buffer);
            if (n <= 0) return;
            output_.append(buffer, static_cast<std::size_t>(n));
        }
    }
    bool Has(const std::string& text) {
        Drain();
        return output_.find(text) != std::string::npos;
    }
    // Waits up to `seconds` for a line holding the text.
    bool WaitForLine(const std::string& text, int seconds = 10) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < end) {
            if (Has(text)) return true;
            Drain(100);
        }
        return Has(text);
    }
    // Stops it as Ctrl-C does; its exit status.
    int Stop() {
        kill(pid_, SIGINT);
        int status = 0;
        waitpid(pid_, &status, 0);
        stopped_ = true;
        Drain();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    const std::string& output() {
        Drain();
        return output_;
    }

private:
    pid_t pid_ = -1;
    int out_ = -1;
    bool stopped_ = false;
    std::string output_;
};

}  // namespace rooms::testing
