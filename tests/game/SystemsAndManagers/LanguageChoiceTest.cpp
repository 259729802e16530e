#include <gtest/gtest.h>

#include "LocalizationFixture.h"
#include "PlayerRecordFixture.h"
#include "SystemsAndManagers/SaveSystem/ResetForLoginClassContainer.h"
#include "engine/platform/Prefs.h"

using engine::SystemLanguage;

namespace {
// English, Turkish and German; no Hindi.
const char* kTable = "Languages = 3\n(play)\nEnglish=>Play\nTurkish=>Oyna\nGerman=>Spielen\n";

struct Choice {
    std::optional<std::string> saved;
    std::string preference;  // empty: none
    SystemLanguage device;
    LanguageType chosen;
    std::optional<std::string> savedAfter;
};
void PrintTo(const Choice& c, std::ostream* os) {
    *os << "saved " << c.saved.value_or("(none)") << ", preference "
        << (c.preference.empty() ? "(none)" : c.preference) << ", device "
        << engine::SystemLanguageName(c.device);
}
class LanguageChoice : public ::testing::TestWithParam<Choice> {};
}  // namespace

TEST_P(LanguageChoice, TheSaveWinsThenThePreferenceThenTheDeviceThenEnglish) {
    const Choice& c = GetParam();
    LocalizationWorld w(kTable);
    auto record = GivePlayerRecord(w.world->scene());
    record->SettingsData()->SetSelectedLanguage(c.saved);
    if (!c.preference.empty()) engine::Prefs::SetString("SelectedLanguage", c.preference);
    engine::DeviceInfo::SetSystemLanguage(c.device);

    w.Manager().Init();
    EXPECT_EQ(w.Manager().selectedLanguage, c.chosen);
    EXPECT_EQ(record->SettingsData()->SelectedLanguage(), c.savedAfter);
    EXPECT_EQ(engine::Prefs::GetString("SelectedLanguage"), c.preference)
        << "the preference is never written";
}

INSTANTIATE_TEST_SUITE_P(
    , LanguageChoice,
    ::testing::Values(
        // A saved language that the table offers is taken as it is; nothing is written.
        Choice{"Turkish", "German", SystemLanguage::German, LanguageType::Turkish, "Turkish"},
        // Nothing saved: the preference, and still nothing is written.
        Choice{std::nullopt, "German", SystemLanguage::Turkish, LanguageType::German, std::nullopt},
        Choice{"", "German", SystemLanguage::Turkish, LanguageType::German, ""},
        // A saved language the table lacks: the preference is passed over for the device's.
        Choice{"Hindi", "German", SystemLanguage::Turkish, LanguageType::Turkish, "Turkish"},
        // A preference in another letter case is not a language of the table.
        Choice{std::nullopt, "german", SystemLanguage::German, LanguageType::German, "German"},
        // Neither offered: English, written into the save.
        Choice{std::nullopt, "", SystemLanguage::Japanese, LanguageType::English, "English"},
        Choice{"Klingon", "", SystemLanguage::Hindi, LanguageType::English, "English"}));

TEST(LanguageChoiceWithoutARecord, FallsToThePreferenceAndTheDevice) {
    LocalizationWorld w(kTable);
    engine::DeviceInfo::SetSystemLanguage(SystemLanguage::German);
    w.Manager().Init();
    EXPECT_EQ(w.Manager().selectedLanguage, LanguageType::German);
}

TEST(LanguageChange, IsWrittenIntoTheSaveAndThePreference) {
    LocalizationWorld w(kTable);
    auto record = GivePlayerRecord(w.world->scene());
    record->SettingsData()->SetSelectedLanguage("English");
    w.Manager().Init();
    w.Manager().ChangeLanguage("Turkish");
    EXPECT_EQ(record->SettingsData()->SelectedLanguage(), "Turkish");
    EXPECT_EQ(engine::Prefs::GetString("SelectedLanguage"), "Turkish");
}

TEST(LanguageLoginReset, ChoosesAgainFromTheNewRecordAndTellsEveryone) {
    LocalizationWorld w(kTable);
    auto record = GivePlayerRecord(w.world->scene());
    record->SettingsData()->SetSelectedLanguage("English");
    auto& manager = w.Manager();
    manager.Init();
    w.world->Step();  // the manager registers for the login reset when it starts

    int notified = 0;
    engine::Object listener;
    LanguageManager::OnChangedLanguage.Add(listener, [&] { ++notified; });
    record->SettingsData()->SetSelectedLanguage("German");
    ResetForLoginClassContainer::OnReset();
    EXPECT_EQ(manager.selectedLanguage, LanguageType::German);
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(engine::Prefs::GetString("SelectedLanguage"), "German");
    EXPECT_EQ(manager.GetValue("play"), "Spielen");
    LanguageManager::OnChangedLanguage.Remove(listener);
}
