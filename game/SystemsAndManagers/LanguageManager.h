#pragma once
// The localization table and the display language: loads the "Localization" text resource,
// answers look-ups by key in the selected language and tells subscribers when the player changes
// the language.
#include <optional>
#include <string>
#include <vector>

#include "SystemsAndManagers/LanguageType.h"
#include "SystemsAndManagers/SaveSystem/IResettableForLogin.h"
#include "Utilities/SingletonComponent.h"
#include "engine/core/RuntimeLocal.h"
#include "engine/core/StaticEvent.h"
#include "engine/platform/DeviceInfo.h"

class LanguageManager : public SingletonComponent<LanguageManager>, public IResettableForLogin {
public:
    struct LanguageValueClass {
        LanguageType language = LanguageType::English;
        std::string value;  // exactly as written in the table
    };
    struct LanguageDataClass {
        std::string id;
        std::vector<LanguageValueClass> localizations;
    };

    static constexpr const char* ResourceName = "Localization";
    static constexpr const char* PreferencesKey = "SelectedLanguage";
    static constexpr LanguageType DefaultLanguage = LanguageType::English;

    std::optional<std::string> languageTextAsset;
    std::vector<LanguageDataClass> localizations;
    std::vector<LanguageType> availableLanguages;
    LanguageType selectedLanguage = LanguageType::English;

    // Raised by every ChangeLanguage that finds its language; subscribers leave before they die.
    static inline engine::StaticEvent<> OnChangedLanguage;
    // The table was loaded and the language chosen (once per run).
    static inline engine::RuntimeLocal<bool> isInited{false};

    // Once per run: loads the table, then chooses the language.
    void Init();
    void LoadSystem();
    void LoadSelectedLanguage();
    // Whether the name is, with its letter case, the name of an available language.
    bool HasLanguage(const std::string& languageName) const;
    static LanguageType SystemLanguage_To_LanguageType(engine::SystemLanguage systemLanguage);
    void ChangeLanguage(LanguageType language);
    // Selects, saves, notifies, then writes the preference; the steps run also for the current language.
    void ChangeLanguage(const std::string& languageName);
    // The text of a key in the selected language; "NAN" when the table has none.
    std::string GetValue(const std::string& key, const std::vector<std::string>& args = {});
    std::string GetValue(const std::string& key, LanguageType language,
                         const std::vector<std::string>& args = {});
    // The language's own name ("Türkçe").
    static std::string GetLocalizedLanguageString(LanguageType language);

    // Registers for the login reset (when the manager starts).
    void RegisterForLogin() override;
    // After a login: chooses the language again from the new player's data and changes to it.
    void OnResetForLogin() override;

    void Start() override;

    // Composite formatting: "{0}" is the first argument, "{{" and "}}" are braces, "{0,5}" pads.
    // Throws std::invalid_argument on a malformed placeholder or one beyond the arguments.
    static std::string Format(const std::string& format, const std::vector<std::string>& args);
};
