#include "engine/platform/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "engine/core/ReadFile.h"

namespace engine {

std::optional<std::string> Files::ReadAll(const std::filesystem::path& path) {
    return ReadFile(path);
}

void Files::WriteAllAtomic(const std::filesystem::path& path, const std::string& bytes) {
    static std::atomic<unsigned> counter{0};
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    auto tmp = path;
    tmp += ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
    // Each failure names its cause ("No space left on device"), which callers report.
    auto failure = [&](const char* what) {
        return std::runtime_error(what + path.string() + ": " + std::strerror(errno));
    };
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw failure("cannot write ");
    size_t written = 0;
    while (written < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n <= 0) {
            auto error = failure("cannot write ");
            ::close(fd);
            ::unlink(tmp.c_str());
            throw error;
        }
        written += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0 && errno != EINVAL) {
        auto error = failure("cannot write ");
        ::close(fd);
        ::unlink(tmp.c_str());
        throw error;
    }
    ::close(fd);
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        auto error = failure("cannot replace ");
        ::unlink(tmp.c_str());
        throw error;
    }
}

bool Files::Exists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

}  // namespace engine
