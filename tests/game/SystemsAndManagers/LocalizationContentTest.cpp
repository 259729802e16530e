/*
 * Checks the game's own localization table, both in itself and against the sources that use it.
 * One test loads the table and looks at its languages, repeated keys and empty texts. The other
 * collects literal keys from the source files by regular expression and requires a text for each
 * of them in each available language. Both load through LanguageManager in a TestWorld with
 * default options, so no fixture table is involved.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "SystemsAndManagers/LanguageManager.h"
#include "engine/core/Application.h"
#include "engine/testing/TestWorld.h"

namespace {
// Every literal key looked up in the game's sources that use the language manager, and every key a
// scene builder gives a label that follows the language.
std::set<std::string> KeysUsedInCode() {
    // There is one capture group per alternative. GetValue("claimed") puts claimed in group 1, and
    // LocalizedLabel(parent, "Title", "claimed") puts it in group 2, past the object's name. Keys
    // built at run time, or holding a backslash, are not found.
    const std::regex lookup(
        R"((?:GetValue|Localized)\(\s*"([^"\\]*)\"|LocalizedLabel\([^;"]*"[^"]*",\s*"([^"\\]*)\")");
    std::set<std::string> keys;
    auto root = engine::Application::contentPath().parent_path() / "game";
    for (auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        std::ifstream file(entry.path());
        std::stringstream text;
        text << file.rdbuf();
        const std::string source = text.str();
        // Files that mention neither name are skipped, so a GetValue call of an unrelated class is
        // not taken for a key.
        if (source.find("LanguageManager") == std::string::npos &&
            source.find("LocalizedLabel") == std::string::npos)
            continue;
        // The iterator points into source, which therefore has to be a named string that outlives
        // the loop. One of the two groups matched, and the set folds repeated keys.
        for (std::sregex_iterator it(source.begin(), source.end(), lookup), end; it != end; ++it)
            keys.insert((*it)[1].matched ? (*it)[1].str() : (*it)[2].str());
    }
    return keys;
}
}  // namespace

TEST(LocalizationContent, TheGameTableReadsCleanlyInAllNineLanguages) {
    engine::testing::TestWorld world;
    auto& manager = world.scene().CreateObject("LanguageManager").AddComponent<LanguageManager>();
    engine::LogCapture log;
    manager.LoadSystem();
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, ""));
    // Vectors compare in order, so the table must also list its languages in this sequence.
    EXPECT_EQ(
        manager.availableLanguages,
        (std::vector<LanguageType>{LanguageType::English, LanguageType::Turkish, LanguageType::Russian,
                                   LanguageType::German, LanguageType::French, LanguageType::Spanish,
                                   LanguageType::Portuguese, LanguageType::Arabic, LanguageType::Hindi}));
    std::set<std::string> ids;
    for (auto& entry : manager.localizations) {
        EXPECT_TRUE(ids.insert(entry.id).second) << "key written twice: " << entry.id;
        // A key with eight texts among nine languages fails here.
        EXPECT_EQ(entry.localizations.size(), manager.availableLanguages.size()) << entry.id;
        for (auto& value : entry.localizations) EXPECT_FALSE(value.value.empty()) << entry.id;
    }
}

TEST(LocalizationContent, EveryKeyTheCodeLooksUpHasATextInEveryLanguage) {
    engine::testing::TestWorld world;
    auto& manager = world.scene().CreateObject("LanguageManager").AddComponent<LanguageManager>();
    manager.LoadSystem();
    const auto keys = KeysUsedInCode();
    // Without these two probes, a wrong folder or a broken pattern would give an empty set, and
    // the loop below would pass without checking anything.
    ASSERT_TRUE(keys.count("obbExtensionNotFound")) << "the scan of the sources found nothing";
    ASSERT_TRUE(keys.count("claimed")) << "the scan missed the labels of the scene builders";
    for (const std::string& key : keys) {
        auto entry = std::find_if(manager.localizations.begin(), manager.localizations.end(),
                                  [&](const LanguageManager::LanguageDataClass& e) { return e.id == key; });
        // This has to stop the test, because entry is dereferenced below and end() must not be.
        ASSERT_NE(entry, manager.localizations.end()) << "the table lacks the key " << key;
        for (LanguageType language : manager.availableLanguages) {
            bool has = std::any_of(
                entry->localizations.begin(), entry->localizations.end(),
                [&](const LanguageManager::LanguageValueClass& v) { return v.language == language; });
            EXPECT_TRUE(has) << key << " has no " << LanguageTypeName(language) << " text";
        }
    }
}
