/*
 * Checks that parsed JSON is reused while its file is unchanged and parsed again otherwise. The
 * first test drives a ParsedContent store directly through Find and Keep, and the second goes
 * through Resources::LoadJson across several worlds. Both compare shared pointers, so equality
 * means the very same tree and not merely equal content.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/ParsedContent.h"
#include "engine/core/Resources.h"
#include "engine/testing/TestWorld.h"

namespace {
using engine::Json;
using engine::ParsedContent;

void Write(const std::filesystem::path& file, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the text has reached the file
    // before a caller looks at its size or time.
    std::ofstream(file, std::ios::trunc) << text;
}

TEST(ParsedContent, AKeptTreeIsGivenBackUntilItsFileChanges) {
    engine::testing::TestWorld world;
    const auto file = world.DataPath() / "Table.json";
    Write(file, R"({"n": 1})");
    ParsedContent store;
    EXPECT_EQ(store.Find(file), nullptr);
    auto tree = std::make_shared<const Json>(Json::parse(R"({"n": 1})"));
    store.Keep(file, tree);
    EXPECT_EQ(store.Find(file), tree);

    Write(file, R"({"n": 22})");  // another size
    EXPECT_EQ(store.Find(file), nullptr);
    store.Keep(file, std::make_shared<const Json>(Json::parse(R"({"n": 22})")));
    // Moves the time stamp explicitly, because two quick writes could carry the same one on a
    // coarse file clock.
    std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) + std::chrono::seconds(5));
    EXPECT_EQ(store.Find(file), nullptr) << "same size, written later";
    std::filesystem::remove(file);
    EXPECT_EQ(store.Find(file), nullptr);
}

TEST(ParsedContent, TheWorldsOfATestProgramParseAContentFileOnceButAFixtureFolderEachTime) {
    // Held outside the worlds so that the first trees stay alive. A later tree then cannot reuse
    // their address and pass for the same one.
    std::shared_ptr<const Json> first, fixtureFirst;
    const auto fixture = std::filesystem::temp_directory_path() / "parsed-content-fixture";
    std::filesystem::create_directories(fixture);
    Write(fixture / "Table.json", R"({"n": 3})");
    {
        engine::testing::TestWorld world;
        first = engine::Resources::LoadJson("KeyBindings");
        ASSERT_TRUE(first);
    }
    {
        engine::testing::TestWorld world;
        EXPECT_EQ(engine::Resources::LoadJson("KeyBindings"), first);
    }
    for (int i = 0; i < 2; ++i) {
        engine::testing::TestWorld world({.resources = fixture});
        auto table = engine::Resources::LoadJson("Table");
        ASSERT_TRUE(table);
        EXPECT_EQ(table->at("n"), 3);
        if (i == 0)
            fixtureFirst = table;
        else
            EXPECT_NE(table, fixtureFirst);
    }
    std::filesystem::remove_all(fixture);
}
}  // namespace
