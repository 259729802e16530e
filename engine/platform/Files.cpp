/*
 * Reads whole files, and replaces them by way of a temporary file beside the target.
 * WriteAllAtomic writes and syncs the temporary, renames it over the target and then calls
 * SyncFolder, in that order. The temporary's name carries the writer's process id, which
 * RemoveStaleTemporaries later parses to tell an abandoned file from one still being written.
 */
#include "engine/platform/Files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "engine/core/ReadFile.h"

namespace engine {

namespace {

// Temporary files are named "<file>.tmp<process id>_<count>".
constexpr const char* kTemporaryMark = ".tmp";

// The process id of a temporary file's name, or -1 when the name is no temporary file's.
long WriterOf(const std::string& name) {
    // The last mark counts, so "a.tmp.tmp812_3" gives 812. A mark at position 0 has no file name
    // before it and is refused.
    const auto mark = name.rfind(kTemporaryMark);
    if (mark == std::string::npos || mark == 0) return -1;
    const std::string rest = name.substr(mark + std::strlen(kTemporaryMark));
    const auto underscore = rest.find('_');
    if (underscore == std::string::npos || underscore == 0 || underscore + 1 == rest.size()) return -1;
    for (size_t i = 0; i < rest.size(); ++i)
        if (i != underscore && !std::isdigit(static_cast<unsigned char>(rest[i]))) return -1;
    // At most ten digits reach stoll, so the conversion cannot overflow.
    if (underscore > 10) return -1;
    return static_cast<long>(std::stoll(rest.substr(0, underscore)));
}

bool ProcessRuns(long pid) {
    if (pid <= 0) return false;
    // Signal 0 delivers nothing and only checks that the process exists. EPERM means it exists but
    // belongs to another user, so it counts as running.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

}  // namespace

std::optional<std::string> Files::ReadAll(const std::filesystem::path& path) {
    return ReadFile(path);
}

void Files::WriteAllAtomic(const std::filesystem::path& path, const std::string& bytes) {
    static std::atomic<unsigned> counter{0};
    std::error_code ec;
    // The error code is not examined: if the folder could not be made, the open below fails and
    // reports it.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    auto tmp = path;
    // The process id separates processes and the counter separates calls within one, so
    // simultaneous writes do not share a temporary.
    tmp += kTemporaryMark + std::to_string(::getpid()) + "_" + std::to_string(counter++);
    // Each failure carries its cause as an error code; its text names it ("No space left on device").
    auto failure = [&](const char* what) {
        return std::system_error(errno, std::generic_category(), what + path.string());
    };
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw failure("cannot write ");
    size_t written = 0;
    while (written < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n <= 0) {
            // Built before close and unlink, since either may change errno.
            auto error = failure("cannot write ");
            ::close(fd);
            ::unlink(tmp.c_str());
            throw error;
        }
        // write may take fewer bytes than asked; the loop goes on from where it stopped.
        written += static_cast<size_t>(n);
    }
    // The data must be on disk before the rename, or a power cut could leave the new name on
    // incomplete content.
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
    // A throw from here comes after the rename, so the new content already stands under path.
    SyncFolder(path.has_parent_path() ? path.parent_path() : std::filesystem::path("."));
}

void Files::SyncFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        throw std::system_error(errno, std::generic_category(), "cannot sync the folder " + folder.string());
    // Some file systems cannot sync a folder (EINVAL); their renames are as durable as they get.
    if (::fsync(fd) != 0 && errno != EINVAL) {
        const int cause = errno;
        ::close(fd);
        throw std::system_error(cause, std::generic_category(), "cannot sync the folder " + folder.string());
    }
    ::close(fd);
}

std::vector<std::string> Files::RemoveStaleTemporaries(const std::filesystem::path& folder) {
    std::vector<std::string> removed;
    std::error_code ec;
    // A folder that cannot be opened sets ec and yields an empty result instead of an exception.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const long writer = WriterOf(name);
        // This process's own temporaries are kept too, as another thread may be writing one.
        if (writer < 0 || writer == static_cast<long>(::getpid()) || ProcessRuns(writer)) continue;
        std::error_code type;
        if (!it->is_regular_file(type)) continue;
        std::error_code gone;
        if (std::filesystem::remove(it->path(), gone)) removed.push_back(name);
    }
    return removed;
}

bool Files::Exists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

}  // namespace engine
