/*
 * Covers how LanguageManager turns the table text into entries. The first line gives the number of
 * languages, and each block is a key in parentheses followed by that many "language=>value" lines.
 * Blocks are read in order, and a bad one is logged and skipped while reading goes on at the next
 * header. The list of available languages comes from the first block that succeeds, whereas an
 * unreadable language count stops the load with an exception.
 */
#include <gtest/gtest.h>

#include "LocalizationFixture.h"

using engine::LogCapture;
using engine::LogLevel;

namespace {
// Lists the keys in table order and keeps duplicates, so a test can see both dropped blocks and
// repeated ones.
std::vector<std::string> Keys(const LanguageManager& manager) {
    std::vector<std::string> keys;
    for (auto& entry : manager.localizations) keys.push_back(entry.id);
    return keys;
}
}  // namespace

TEST(LocalizationTable, TheFixtureReadsBlockByBlockInItsOrder) {
    LocalizationWorld world;
    auto& manager = world.Manager();
    manager.LoadSystem();
    // The repeated "play" is kept as a separate entry; choosing between the two is left to the
    // lookup.
    ASSERT_EQ(Keys(manager), (std::vector<std::string>{"play", "buyYourCar", "play", "reward", "twoLines"}));
    EXPECT_EQ(
        manager.availableLanguages,
        (std::vector<LanguageType>{LanguageType::English, LanguageType::Turkish, LanguageType::German}));
    // Language names ignore letter case and blanks; the value keeps everything after "=>".
    const auto& buy = manager.localizations[1].localizations;
    ASSERT_EQ(buy.size(), 3u);
    EXPECT_EQ(buy[0].value, " Buy your car");
    EXPECT_EQ(buy[1].language, LanguageType::Turkish);
    EXPECT_EQ(buy[1].value, " Arabanı satın al");
    EXPECT_EQ(buy[2].language, LanguageType::German);
    // Value lines with parentheses belong to their block and start none of their own.
    EXPECT_EQ(manager.localizations[3].localizations[0].value, "Reward (x2): {0}");
    // Backslash-n stays as written until a look-up.
    EXPECT_EQ(manager.localizations[4].localizations[0].value, "First\\nSecond");
}

TEST(LocalizationTable, ATableSavedWithCrLfReadsAsWithLf) {
    const std::string lf =
        "Languages = 2\n(ok)\nEnglish=>OK\nTurkish=>Tamam\n\n(no)\nEnglish=>No\nTurkish=>Hayır\n";
    std::string crlf;
    // Only the line ends differ between the two texts, so a stray carriage return in a key or
    // value would show in the checks below.
    for (char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);

    LocalizationWorld withCrLf(crlf);
    auto& manager = withCrLf.Manager();
    manager.LoadSystem();
    EXPECT_EQ(Keys(manager), (std::vector<std::string>{"ok", "no"}));
    EXPECT_EQ(manager.localizations[1].localizations[1].value, "Hayır");
    EXPECT_EQ(manager.GetValue("ok", LanguageType::Turkish), "Tamam");
}

TEST(LocalizationTable, ABadBlockIsDroppedAloneWithItsLogLine) {
    // With two languages a block takes three lines. The third names an unknown language and the
    // fifth is one line short; the good blocks between and after them show that reading recovers.
    LocalizationWorld world(
        "Languages = 2\n"
        "(first)\nEnglish=>One\nTurkish=>Bir\n"
        "(second)\nEnglish=>Two\nTurkish=>İki\n"
        "(third)\nEnglish=>Three\nKlingon=>wej\n"
        "(fourth)\nEnglish=>Four\nTurkish=>Dört\n"
        "(fifth)\nEnglish=>Five\n"
        "(sixth)\nEnglish=>Six\nTurkish=>Altı\n");
    auto& manager = world.Manager();
    LogCapture log;
    manager.LoadSystem();
    // "sixth" is present although the short fifth block ran into its header, so that header is
    // read again as the start of a block.
    EXPECT_EQ(Keys(manager), (std::vector<std::string>{"first", "second", "fourth", "sixth"}));
    // The log keeps lines single: the message's line breaks read as blanks there.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Language Manager is not initialized! : Klingon=>wej 9 "));
    // A block one line short takes the next header as its value line and fails on it.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Language Manager is not initialized! : (sixth) 15 "));
    EXPECT_EQ(manager.GetValue("sixth", LanguageType::Turkish), "Altı");
}

TEST(LocalizationTable, AFailedFirstBlockLeavesTheLanguagesToTheNextGoodOne) {
    // The first block fails at "noArrow" after its Turkish line was read. Had that half-read block
    // set the languages, Turkish would come first in the list below.
    LocalizationWorld world(
        "Languages = 2\n(first)\nTurkish=>Bir\nnoArrow\n(second)\nEnglish=>Two\nTurkish=>İki\n");
    auto& manager = world.Manager();
    manager.LoadSystem();
    EXPECT_EQ(Keys(manager), (std::vector<std::string>{"second"}));
    EXPECT_EQ(manager.availableLanguages,
              (std::vector<LanguageType>{LanguageType::English, LanguageType::Turkish}));
}

TEST(LocalizationTable, ABlockCutShortByTheEndOfTheTextIsABadBlock) {
    // Three languages are announced, but the last block ends after its English line, without even
    // a line break.
    LocalizationWorld world(
        "Languages = 3\n(first)\nEnglish=>One\nTurkish=>Bir\nGerman=>Eins\n(last)\nEnglish=>Last");
    auto& manager = world.Manager();
    LogCapture log;
    manager.LoadSystem();
    EXPECT_EQ(Keys(manager), (std::vector<std::string>{"first"}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "the table ends inside the block"));
}

TEST(LocalizationTable, AHeaderWithoutANumberFailsInitAndLeavesItDone) {
    LocalizationWorld world("Languages = three\n(first)\nEnglish=>One\n");
    auto& manager = world.Manager();
    // The count "three" is no number, so the parse throws out of Init.
    EXPECT_THROW(manager.Init(), std::invalid_argument);
    EXPECT_TRUE(LanguageManager::isInited);
    EXPECT_TRUE(manager.localizations.empty());
    // The flag was set in spite of the exception, so a second Init does not parse again and the
    // table stays empty.
    EXPECT_NO_THROW(manager.Init());
}

TEST(LocalizationTable, AMissingResourceIsLoggedAndLeavesAnEmptyTable) {
    // The process id keeps test processes running at the same time from sharing, and deleting, one
    // folder.
    auto empty = std::filesystem::temp_directory_path() / ("curbside-no-table-" + std::to_string(::getpid()));
    // The folder exists but is empty, so it is the table resource that is missing and not the
    // resource root.
    std::filesystem::create_directories(empty);
    {
        engine::testing::TestWorld world({.resources = empty});
        auto& manager = world.scene().CreateObject("LanguageManager").AddComponent<LanguageManager>();
        LogCapture log;
        // The lookup triggers the load, and a missing table ends in "NAN" and a log line, not in
        // an exception.
        EXPECT_EQ(manager.GetValue("play"), "NAN");
        EXPECT_TRUE(log.Contains(LogLevel::Error, "\"Localization\" is missing"));
    }
    // Comes after the inner block, so the world that uses the folder is already gone.
    std::filesystem::remove_all(empty);
}
