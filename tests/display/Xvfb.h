/*
 * Each instance launches one server process and holds its pid until it is destroyed. The
 * constructor walks through display numbers until a server's socket appears, and only then stores
 * the pid and changes DISPLAY; the destructor undoes both. Code that connects to the display must
 * therefore start after construction and finish before destruction. A failed start shows as
 * running() returning false, so a test has to ask.
 */
#pragma once
// A virtual X display for the window's tests: Xvfb started on a free display number, DISPLAY set
// to it for the test, and the server stopped with the test.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

extern char** environ;

class Xvfb {
public:
    Xvfb(int width, int height) {
        // Starting from the process id spreads test processes that run side by side: pid 1234
        // gives 90 + 34 = 124. The loop ends at the first success or after 199.
        for (int number = 90 + static_cast<int>(getpid() % 50); number < 200 && pid_ <= 0; ++number) {
            const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
            if (std::filesystem::exists(socket) ||
                std::filesystem::exists("/tmp/.X" + std::to_string(number) + "-lock"))
                continue;
            const std::string display = ":" + std::to_string(number);
            const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
            const char* argv[] = {"Xvfb",         display.c_str(), "-screen", "0",
                                  screen.c_str(), "-nolisten",     "tcp",     nullptr};
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
            posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
            pid_t pid = 0;
            const int failed =
                posix_spawnp(&pid, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
            posix_spawn_file_actions_destroy(&actions);
            // A failed spawn, such as no Xvfb on the path, would fail the same way for the next
            // number, so the search ends with pid_ still 0.
            if (failed) return;
            // The server is ready once its socket exists (a process start, not game time).
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
            while (!std::filesystem::exists(socket) && std::chrono::steady_clock::now() < until) {
                int status = 0;
                if (waitpid(pid, &status, WNOHANG) == pid) break;  // the number was taken after all
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            if (!std::filesystem::exists(socket)) {
                kill(pid, SIGTERM);
                waitpid(pid, nullptr, 0);
                continue;
            }
            pid_ = pid;
            const char* old = std::getenv("DISPLAY");
            oldDisplay_ = old ? old : "";
            // Kept apart from the text because an unset DISPLAY and an empty one must be restored
            // differently.
            hadDisplay_ = old != nullptr;
            setenv("DISPLAY", display.c_str(), 1);
        }
    }
    ~Xvfb() {
        // Without a started server DISPLAY was not touched, so there is nothing to put back.
        if (pid_ <= 0) return;
        if (hadDisplay_)
            setenv("DISPLAY", oldDisplay_.c_str(), 1);
        else
            unsetenv("DISPLAY");
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    // A copy would stop the same process a second time and restore DISPLAY twice.
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;

    bool running() const { return pid_ > 0; }

private:
    pid_t pid_ = 0;
    std::string oldDisplay_;
    bool hadDisplay_ = false;
};
