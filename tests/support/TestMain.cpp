// The test programs' entry point. Tests write real save files, databases and logs, and every save
// syncs its file to the disk; on a machine with a roomy memory-backed folder the temporary files go
// there (unless TMPDIR says otherwise), so a run is not spent waiting for the disk.
#include <gtest/gtest.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cstdlib>

namespace {
constexpr const char* kMemoryFolder = "/dev/shm";
constexpr unsigned long long kEnoughRoom = 2ULL << 30;  // bytes

bool RoomyMemoryFolder() {
    struct statvfs room {};
    if (::statvfs(kMemoryFolder, &room) != 0 || ::access(kMemoryFolder, W_OK) != 0) return false;
    return static_cast<unsigned long long>(room.f_bavail) * room.f_frsize >= kEnoughRoom;
}
}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("TMPDIR") && RoomyMemoryFolder()) ::setenv("TMPDIR", kMemoryFolder, 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
