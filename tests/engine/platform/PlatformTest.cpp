/*
 * Exercises the engine's platform services: preferences, settings, files, resources, device facts
 * and background tasks. Nearly all of it works inside the data folder of a fresh TestWorld, so
 * files can be written there before a service first reads them. Preferences and settings are built
 * on such files, which is why several cases write one and then query the service. Failures are
 * checked through their text as well as their type, because that text is what ends up in logs.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Files.h"
#include "engine/platform/Prefs.h"
#include "engine/testing/TestWorld.h"

using namespace engine;

TEST(Prefs, ValuesPersistThroughSaveAndAFreshLoad) {
    engine::testing::TestWorld world;
    Prefs::SetInt("count", 3);
    Prefs::SetString("SelectedLanguage", "Turkish");
    Prefs::SetFloat("volume", 0.5f);
    Prefs::Save();
    // Drops the values held in memory, so the reads below have to come from what Save wrote. Save
    // must therefore come first.
    Prefs::Reset();
    EXPECT_EQ(Prefs::GetInt("count"), 3);
    EXPECT_EQ(Prefs::GetString("SelectedLanguage"), "Turkish");
    EXPECT_FLOAT_EQ(Prefs::GetFloat("volume"), 0.5f);
    EXPECT_EQ(Prefs::GetInt("missing", 7), 7);
    Prefs::DeleteKey("count");
    EXPECT_FALSE(Prefs::HasKey("count"));
}

TEST(Prefs, ACorruptFileIsLoggedAndReadsEmpty) {
    engine::testing::TestWorld world;
    LogCapture log;
    // The broken file has to be in place, and the log capture running, before the first Get, since
    // that read is what loads the file and reports it. The caller just receives its default.
    Files::WriteAllAtomic(world.DataPath() / "prefs.json", "{not json");
    EXPECT_EQ(Prefs::GetInt("x", 1), 1);
    EXPECT_TRUE(log.Contains("prefs.json"));
}

TEST(Settings, DataFolderFileEnvironmentAndRunTimeOverridesWinInThatOrder) {
    engine::testing::TestWorld world;
    // Each capital starts a new word, then the name is put in upper case behind a fixed prefix.
    // The variable set for probeKey further down follows the same rule.
    EXPECT_EQ(Settings::EnvironmentName("webServerBaseUrl"), "CURBSIDE_WEB_SERVER_BASE_URL");
    Files::WriteAllAtomic(world.DataPath() / "settings.json", R"({"probeKey": "file", "probeNumber": 5})");
    EXPECT_EQ(Settings::GetString("probeKey"), "file");
    EXPECT_EQ(Settings::GetInt("probeNumber"), 5);
    ::setenv("CURBSIDE_PROBE_KEY", "env", 1);
    // The file's value was already read once, so the environment is consulted at each query and
    // not only when the settings load.
    EXPECT_EQ(Settings::GetString("probeKey"), "env");
    // The variable is still set at this point, so "set" winning shows that the run-time value
    // ranks above it.
    Settings::Set("probeKey", "set");
    EXPECT_EQ(Settings::GetString("probeKey"), "set");
    ::unsetenv("CURBSIDE_PROBE_KEY");
    EXPECT_EQ(Settings::GetString("absent", "fallback"), "fallback");
}

TEST(Files, AnAtomicWriteReplacesTheWholeFileAndLeavesNoTemporary) {
    engine::testing::TestWorld world;
    auto path = world.DataPath() / "sub" / "f.txt";
    Files::WriteAllAtomic(path, "first");
    Files::WriteAllAtomic(path, "second");
    EXPECT_EQ(Files::ReadAll(path).value(), "second");
    // The first write also had to create the folder "sub", so a single entry means that f.txt is
    // there and nothing was left beside it.
    int count = 0;
    for (auto& e : std::filesystem::directory_iterator(path.parent_path())) {
        (void)e;
        ++count;
    }
    EXPECT_EQ(count, 1);
}

TEST(Files, AFailedWriteNamesItsCauseAndKeepsTheOldFile) {
    engine::testing::TestWorld world;
    Files::WriteAllAtomic(world.DataPath() / "plain", "kept");
    try {
        // "plain" is a file, so no folder can be made at that place for f.txt.
        Files::WriteAllAtomic(world.DataPath() / "plain" / "f.txt", "new");
        FAIL() << "a file under a plain file was written";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("cannot write "), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("Not a directory"), std::string::npos) << e.what();
    }
    auto folder = world.DataPath() / "folder";
    // The inner folder makes the target non-empty, so it cannot simply be replaced by a file. The
    // write must throw and leave the contents as they were.
    std::filesystem::create_directories(folder / "inside");
    EXPECT_THROW(Files::WriteAllAtomic(folder, "replacing a folder"), std::runtime_error);
    EXPECT_TRUE(std::filesystem::is_directory(folder / "inside"));
    EXPECT_EQ(Files::ReadAll(world.DataPath() / "plain").value(), "kept");
}

TEST(Resources, DataAssetsTextAndMarkersComeFromTheResourceFolder) {
    // The process id keeps test processes that run side by side out of each other's folders.
    auto dir = std::filesystem::temp_directory_path() / ("curbside-res-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "Levels");
    Files::WriteAllAtomic(dir / "Levels" / "Level_1.json", R"({"n": 4})");
    Files::WriteAllAtomic(dir / "Table.txt", "hello");
    Files::WriteAllAtomic(dir / "Marker.png", "x");
    {
        // The inner scope ends this world before its resource folder is deleted below. Resources
        // are then asked for by path without an extension: "Table" finds Table.txt and "Marker"
        // finds Marker.png.
        engine::testing::TestWorld world({.resources = dir});
        struct Asset {
            int n = 0;
        };
        auto json = Resources::LoadJson("Levels/Level_1");
        ASSERT_TRUE(json);
        EXPECT_EQ(json->at("n"), 4);
        EXPECT_EQ(Resources::LoadText("Table").value(), "hello");
        EXPECT_TRUE(Resources::Exists("Marker"));
        EXPECT_FALSE(Resources::Exists("Nothing"));
        EXPECT_FALSE(Resources::Exists("../etc/passwd"));
    }
    std::filesystem::remove_all(dir);
}

TEST(DeviceInfo, LocalesMapToLanguagesAndTestsMaySetTheDevice) {
    engine::testing::TestWorld world;
    // Only the part before the underscore picks the language; region and encoding do not matter,
    // and an unlisted code gives Unknown instead of an error.
    EXPECT_EQ(DeviceInfo::LanguageFromLocale("tr_TR.UTF-8"), SystemLanguage::Turkish);
    EXPECT_EQ(DeviceInfo::LanguageFromLocale("xx"), SystemLanguage::Unknown);
    EXPECT_EQ(DeviceInfo::LanguageFromLocale("hi_IN.UTF-8"), SystemLanguage::Hindi);
    EXPECT_STREQ(SystemLanguageName(SystemLanguage::Hindi), "Hindi");
    EXPECT_STREQ(SystemLanguageName(SystemLanguage::Portuguese), "Portuguese");
    DeviceInfo::SetProcessorCount(2);
    DeviceInfo::SetSystemMemorySize(1024);
    EXPECT_EQ(DeviceInfo::processorCount(), 2);
    EXPECT_EQ(DeviceInfo::systemMemorySize(), 1024);
}

TEST(TaskPool, AContinuationSeesCompletionOrTheFaultsText) {
    engine::testing::TestWorld world;
    auto ok = TaskPool::Run([] {});
    // The exception stays inside the task: Wait returns normally, and the failure is read
    // afterwards from the status and error text.
    auto bad = TaskPool::Run([] { throw std::runtime_error("disk full"); });
    ok->Wait();
    bad->Wait();
    EXPECT_EQ(ok->status(), Task::Status::RanToCompletion);
    EXPECT_TRUE(bad->isFaulted());
    EXPECT_EQ(bad->errorText(), "disk full");
    std::string seen;
    // The task has already finished, so the continuation runs before ContinueWith returns; the
    // next line reads its result without waiting.
    bad->ContinueWith([&](const Task& t) { seen = t.errorText(); });
    EXPECT_EQ(seen, "disk full");
}
