/*
 * Writes a table into a temporary folder, or points at the fixture folder, and builds a test world
 * that takes its resources from there. The manager is added on the first call of Manager and
 * handed out again on later calls, and NineLanguageTable generates table text for tests that care
 * about keys rather than wording.
 */
#pragma once
// A test world whose resources hold one localization table, and a language manager on it.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "SystemsAndManagers/LanguageManager.h"
#include "engine/testing/TestWorld.h"

inline std::filesystem::path LocalizationFixtureFolder() {
    return std::filesystem::path(CURBSIDE_TESTS_DIR) / "game" / "SystemsAndManagers" / "fixtures";
}

class LocalizationWorld {
public:
    // An empty table text means: use the fixture table on disk.
    explicit LocalizationWorld(const std::string& table = "") {
        // Process id and counter together keep folders apart, both between worlds in one run and
        // between test processes running side by side.
        static int counter = 0;
        if (table.empty()) {
            folder_ = LocalizationFixtureFolder();
        } else {
            folder_ =
                std::filesystem::temp_directory_path() /
                ("curbside-localization-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
            std::filesystem::create_directories(folder_);
            // The unnamed stream closes at the end of this statement, so the file is complete
            // before the world is made.
            std::ofstream(folder_ / "Localization.txt", std::ios::binary) << table;
            owned_ = true;
        }
        world = std::make_unique<engine::testing::TestWorld>(
            engine::testing::TestWorld::Options{.resources = folder_});
    }
    ~LocalizationWorld() {
        // The world goes first, so that nothing in it still uses the folder when it is deleted.
        // The fixture folder is not owned and stays.
        world.reset();
        if (owned_) std::filesystem::remove_all(folder_);
    }
    LanguageManager& Manager() {
        if (!manager_)
            manager_ = &world->scene().CreateObject("LanguageManager").AddComponent<LanguageManager>();
        return *manager_;
    }

    std::unique_ptr<engine::testing::TestWorld> world;

private:
    std::filesystem::path folder_;
    bool owned_ = false;
    // Not owned: the component belongs to its object in the scene and goes with the world.
    LanguageManager* manager_ = nullptr;
};

// A table of the nine languages with one block per key, each value "<key>:<language>".
inline std::string NineLanguageTable(std::initializer_list<const char*> keys) {
    static const char* names[] = {"English", "Turkish",    "Russian", "German", "French",
                                  "Spanish", "Portuguese", "Arabic",  "Hindi"};
    std::string table = "Languages = 9\n";
    for (const char* key : keys) {
        table += std::string("(") + key + ")\n";
        // For the key play, the first line is English=>play:English.
        for (const char* name : names) table += std::string(name) + "=>" + key + ":" + name + "\n";
    }
    return table;
}
