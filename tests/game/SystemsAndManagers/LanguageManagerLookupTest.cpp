/*
 * Covers what callers get from LanguageManager once they ask for a text: key matching, language
 * fallback, placeholder formatting, Arabic shaping and the change of language. A lookup loads the
 * table by itself if Init has not run, then picks the entry, the language and finally the
 * formatted value; failures come back as "NAN" with an error in the log. The initialized flag, the
 * change event and the preferences are shared outside the manager object, so listeners are removed
 * at the end of a test.
 */
#include <gtest/gtest.h>

#include "LocalizationFixture.h"
#include "engine/kits/ArabicShaping.h"
#include "engine/platform/Prefs.h"

using engine::LogCapture;
using engine::LogLevel;

TEST(LanguageLookup, TheFirstEntryOfAKeyAnswersAndTheFirstLookupLoadsTheTable) {
    LocalizationWorld world;
    auto& manager = world.Manager();
    EXPECT_FALSE(LanguageManager::isInited);
    // The fixture holds "play" twice; the earlier entry supplies the answer. No Init call comes
    // before this, so the lookup itself has to load the table.
    EXPECT_EQ(manager.GetValue("play", LanguageType::German), "Spielen");
    EXPECT_TRUE(LanguageManager::isInited);
    EXPECT_EQ(manager.GetValue("buyYourCar"), " Buy your car");
}

TEST(LanguageLookup, KeysAreTrimmedButKeepTheirLetterCase) {
    LocalizationWorld world;
    auto& manager = world.Manager();
    // Blanks and a carriage return around the key are dropped, leaving "play".
    EXPECT_EQ(manager.GetValue("  play\r"), "Play");
    LogCapture log;
    EXPECT_EQ(manager.GetValue("Play"), "NAN");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Language value isn't found! {Play} {English}"));
}

TEST(LanguageLookup, ALanguageTheTableLacksFallsBackToEnglish) {
    LocalizationWorld world;
    auto& manager = world.Manager();
    // Hindi is not among the table's languages, so the lookup switches to English before it
    // searches the entry.
    EXPECT_EQ(manager.GetValue("play", LanguageType::Hindi), "Play");
}

TEST(LanguageLookup, AnEntryWithoutTheTargetLanguageGivesNanEvenWithEnglish) {
    // Entry b gives English twice, which still meets the count of two lines per block, so it
    // loads. Turkish is known to the table through entry a, so the fallback to English does not
    // apply and the lookup fails.
    LocalizationWorld world(
        "Languages = 2\n(a)\nEnglish=>A\nTurkish=>A-tr\n(b)\nEnglish=>B\nEnglish=>B again\n");
    auto& manager = world.Manager();
    manager.Init();
    LogCapture log;
    EXPECT_EQ(manager.GetValue("b", LanguageType::Turkish), "NAN");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Language value isn't found! {b} {Turkish}"));
    EXPECT_EQ(manager.GetValue("b", LanguageType::English), "B");
}

struct FormatCase {
    const char* value;
    std::vector<std::string> args;
    const char* expected;
};
// GoogleTest finds this through the argument's namespace, so it has to stay beside FormatCase to
// be used in failure messages.
void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << '"' << c.value << "\" with " << c.args.size() << " arguments";
}
class LanguageLookupFormatting : public ::testing::TestWithParam<FormatCase> {};

TEST_P(LanguageLookupFormatting, ArgumentsFillPlaceholdersAndBadOnesLeaveTheText) {
    const auto& c = GetParam();
    // The value becomes a line of the table, so it may hold a written backslash-n but no real line
    // break, which would split the entry.
    LocalizationWorld world(std::string("Languages = 1\n(key)\nEnglish=>") + c.value + "\n");
    EXPECT_EQ(world.Manager().GetValue("key", c.args), c.expected);
}

// An argument that is out of range or a malformed brace leaves the whole text unformatted, as
// "Level {1}" with one argument shows. Doubled braces give single ones, so "{{{0}}}" with 7
// becomes "{7}"; a width of 3 pads on the left and -3 on the right. Line breaks are converted even
// when formatting fails, as the last case shows.
INSTANTIATE_TEST_SUITE_P(
    , LanguageLookupFormatting,
    ::testing::Values(FormatCase{"Level {0}", {}, "Level {0}"}, FormatCase{"Level {0}", {"7"}, "Level 7"},
                      FormatCase{"{1} of {0}", {"3", "10"}, "10 of 3"},
                      FormatCase{"Level {0", {"7"}, "Level {0"}, FormatCase{"Level {1}", {"7"}, "Level {1}"},
                      FormatCase{"Odd } brace", {"7"}, "Odd } brace"},
                      FormatCase{"{{{0}}} [{0,3}] [{0,-3}] {0:N0}", {"7"}, "{7} [  7] [7  ] 7"},
                      FormatCase{"One\\nTwo", {}, "One\nTwo"}, FormatCase{"{0}\\n{1}", {"a", "b"}, "a\nb"},
                      FormatCase{"Broken {\\nline", {"x"}, "Broken {\nline"}));

TEST(LanguageLookup, WithArabicSelectedEveryLookupIsShapedWhateverItAsks) {
    LocalizationWorld world(
        "Languages = 2\n(hello)\nEnglish=>Hello\nArabic=>\u0645\u0631\u062D\u0628\u0627\n");
    auto& manager = world.Manager();
    manager.Init();
    // Set directly, so nobody is notified and no preference is written; only the lookup's
    // behaviour changes.
    manager.selectedLanguage = LanguageType::Arabic;
    EXPECT_EQ(manager.GetValue("hello"),
              engine::kits::ArabicShaping::Shape("\u0645\u0631\u062D\u0628\u0627"));
    // Guards the check above, which would also pass without shaping if Shape returned its input
    // unchanged.
    EXPECT_NE(manager.GetValue("hello"), "\u0645\u0631\u062D\u0628\u0627");
    manager.selectedLanguage = LanguageType::English;
    // Shaping follows the selected language, not the requested one, so Arabic asked for under
    // English comes back as stored.
    EXPECT_EQ(manager.GetValue("hello", LanguageType::Arabic), "\u0645\u0631\u062D\u0628\u0627");
}

TEST(LanguageLookup, EachLanguageHasItsOwnName) {
    EXPECT_EQ(LanguageManager::GetLocalizedLanguageString(LanguageType::Turkish), "Türkçe");
    EXPECT_EQ(LanguageManager::GetLocalizedLanguageString(LanguageType::Hindi), "हिन्दी");
    EXPECT_EQ(LanguageManager::GetLocalizedLanguageString(LanguageType::Arabic),
              engine::kits::ArabicShaping::Shape("عربى"));
    EXPECT_EQ(LanguageManager::GetLocalizedLanguageString(static_cast<LanguageType>(42)), "English");
}

TEST(LanguageChange, TheNotificationComesBeforeThePreferenceIsWritten) {
    LocalizationWorld world;
    auto& manager = world.Manager();
    manager.Init();
    std::vector<std::string> seen;
    engine::Object listener;
    LanguageManager::OnChangedLanguage.Add(listener, [&] {
        // Records the selection and the stored preference at the moment of the call, with "-"
        // standing for no preference yet.
        seen.push_back(LanguageTypeName(manager.selectedLanguage) + "/" +
                       engine::Prefs::GetString("SelectedLanguage", "-"));
    });
    manager.ChangeLanguage(LanguageType::German);
    EXPECT_EQ(engine::Prefs::GetString("SelectedLanguage"), "German");
    // Choosing the current language again still notifies; by now the preference from the first
    // change is stored, which gives "German/German".
    manager.ChangeLanguage("German");
    EXPECT_EQ(seen, (std::vector<std::string>{"German/-", "German/German"}));
    EXPECT_EQ(manager.GetValue("play"), "Spielen");
    // The event is static and its handler refers to locals of this test, so it must be removed
    // before they go.
    LanguageManager::OnChangedLanguage.Remove(listener);
}

TEST(LanguageChange, AnUnavailableLanguageIsLoggedAndChangesNothing) {
    LocalizationWorld world;
    auto& manager = world.Manager();
    manager.Init();
    int notified = 0;
    engine::Object listener;
    LanguageManager::OnChangedLanguage.Add(listener, [&] { ++notified; });
    LogCapture log;
    manager.ChangeLanguage(LanguageType::Hindi);
    // Names passed to ChangeLanguage must match in letter case, unlike the language names inside
    // the table.
    manager.ChangeLanguage("german");
    EXPECT_EQ(notified, 0);
    EXPECT_EQ(manager.selectedLanguage, LanguageType::English);
    EXPECT_FALSE(engine::Prefs::HasKey("SelectedLanguage"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "The language is not found! {Hindi}"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "The language is not found! {german}"));
    LanguageManager::OnChangedLanguage.Remove(listener);
}
