/*
 * Checks that syncing a folder succeeds on a real one and throws with the system's own reason
 * otherwise.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/platform/Files.h"
#include "engine/testing/TestWorld.h"

using engine::Files;

TEST(FolderSync, SyncsAFolderAndNamesTheCauseWhenItCannot) {
    engine::testing::TestWorld world;
    EXPECT_NO_THROW(Files::SyncFolder(world.DataPath()));
    try {
        Files::SyncFolder(world.DataPath() / "missing");
        FAIL() << "a missing folder was synced";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("No such file or directory"), std::string::npos) << e.what();
    }
    // The path exists here but is no folder, so existence alone must not be enough.
    Files::WriteAllAtomic(world.DataPath() / "plain", "x");
    EXPECT_THROW(Files::SyncFolder(world.DataPath() / "plain"), std::runtime_error);
}
