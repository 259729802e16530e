/*
 * Drives two widgets against a small table: a text label that looks up its key and a button that
 * switches the language. Each test builds its own LocalizationWorld and calls Init on the manager
 * before it adds widgets, so the widgets meet a manager that is ready. Labels fill in during a
 * world step and then follow ChangeLanguage at once, while buttons are judged by the colour of
 * their image.
 */
#include <gtest/gtest.h>

#include "LocalizationFixture.h"
#include "SystemsAndManagers/ChangeLanguageButton.h"
#include "SystemsAndManagers/SwitchTextWithLanguage.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using engine::LogCapture;
using engine::LogLevel;

namespace {
// The city has letters that upper-case differently under English and Turkish rules, and the
// greeting has a {0} slot for params to fill.
const char* kTable =
    "Languages = 3\n"
    "(city)\nEnglish=>istanbul city\nTurkish=>istanbul şehri\nGerman=>Stadt {0}\n"
    "(greeting)\nEnglish=>Hello {0}\nTurkish=>Merhaba {0}\nGerman=>Hallo {0}\n";

// The label writes into the Text on the same object, so the Text is added first. The id must be
// set before the first step, which is when the label shows its text.
SwitchTextWithLanguage& Label(engine::GameObject& object, const std::string& id) {
    object.AddComponent<engine::ui::Text>();
    auto& label = object.AddComponent<SwitchTextWithLanguage>();
    label.id = id;
    return label;
}
}  // namespace

TEST(SwitchTextWithLanguage, ShowsItsKeyAndFollowsEveryLanguageChange) {
    LocalizationWorld w(kTable);
    auto& manager = w.Manager();
    manager.Init();
    auto& object = w.world->scene().CreateObject("Greeting");
    auto& label = Label(object, "greeting");
    label.params = {"Ada"};
    w.world->Step();
    auto* text = object.GetComponent<engine::ui::Text>();
    EXPECT_EQ(text->text(), "Hello Ada");
    manager.ChangeLanguage(LanguageType::German);
    EXPECT_EQ(text->text(), "Hallo Ada");

    engine::Destroy(object);
    // The step lets the destruction finish. The static OnChangedLanguage must then hold no
    // listener, or a later change would call into a dead label.
    w.world->Step();
    EXPECT_NO_THROW(manager.ChangeLanguage(LanguageType::Turkish));
    EXPECT_TRUE(LanguageManager::OnChangedLanguage.empty());
}

TEST(SwitchTextWithLanguage, CapitalsFollowTheEnglishRulesInEveryLanguage) {
    LocalizationWorld w(kTable);
    auto& manager = w.Manager();
    manager.Init();
    manager.ChangeLanguage(LanguageType::Turkish);
    auto& object = w.world->scene().CreateObject("City");
    Label(object, "city").isAllUppercase = true;
    w.world->Step();
    // Turkish rules would turn i into a dotted capital. Here the i in both words becomes a plain
    // I, while ş still becomes Ş.
    EXPECT_EQ(object.GetComponent<engine::ui::Text>()->text(), "ISTANBUL ŞEHRI");
}

TEST(SwitchTextWithLanguage, AnEmptyKeyIsLoggedAndChangesNothing) {
    LocalizationWorld w(kTable);
    w.Manager().Init();
    auto& object = w.world->scene().CreateObject("Nameless");
    Label(object, "");
    object.GetComponent<engine::ui::Text>()->SetText("as authored");
    // The capture starts before the step because the label reads its id during it.
    LogCapture log;
    w.world->Step();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Empty ID! Object name: Nameless"));
    EXPECT_EQ(object.GetComponent<engine::ui::Text>()->text(), "as authored");
}

TEST(ChangeLanguageButton, AClickSwitchesLanguageAndEveryButtonShowsWhichIsActive) {
    LocalizationWorld w(kTable);
    auto& manager = w.Manager();
    manager.Init();
    auto makeButton = [&](const std::string& name, LanguageType language) -> ChangeLanguageButton& {
        auto& object = w.world->scene().CreateObject(name);
        object.AddComponent<engine::ui::Image>();
        object.AddComponent<engine::ui::Button>();
        auto& button = object.AddComponent<ChangeLanguageButton>();
        button.nextLanguage = language;
        // No world step runs in this test, so the first colour is applied by hand, after
        // nextLanguage is known.
        button.SetButtonColor();
        return button;
    };
    auto& english = makeButton("English", LanguageType::English);
    auto& german = makeButton("German", LanguageType::German);
    auto colour = [](ChangeLanguageButton& b) { return b.Button()->image()->color(); };
    EXPECT_EQ(colour(english), english.activatedColor);
    EXPECT_EQ(colour(german), german.inactivatedColor);

    EXPECT_TRUE(german.Button()->Click());
    EXPECT_EQ(manager.selectedLanguage, LanguageType::German);
    EXPECT_EQ(colour(german), german.activatedColor);
    EXPECT_EQ(colour(english), english.inactivatedColor);

    // A disabled button stops listening.
    english.SetEnabled(false);
    manager.ChangeLanguage(LanguageType::English);
    // English is active again, yet its button keeps the old colour because it missed the change.
    // The German button still listens and drops its active colour.
    EXPECT_EQ(colour(english), english.inactivatedColor);
    EXPECT_EQ(colour(german), german.inactivatedColor);
}
