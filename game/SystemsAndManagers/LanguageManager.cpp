/*
 * Turns a text table into key look-ups and keeps track of the display language. Init loads the
 * table once and then picks a language; GetValue runs Init itself when nobody has. LoadSystem must
 * come before LoadSelectedLanguage, because a saved or device language is accepted only if the
 * table lists it. A change goes through ChangeLanguage, which updates the player record, the
 * subscribers and the preference. GetValue finds the entry by key, then fills placeholders, turns
 * written line breaks into real ones and shapes Arabic. A missing table leaves the lists empty, so
 * look-ups answer "NAN".
 */
#include "SystemsAndManagers/LanguageManager.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <memory>
#include <stdexcept>

#include "SystemsAndManagers/SaveSystem/PlayerData.h"
#include "SystemsAndManagers/SaveSystem/ResetForLoginClassContainer.h"
#include "SystemsAndManagers/SaveSystem/SaveSystem.h"
#include "Utilities/Extensions.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/kits/ArabicShaping.h"
#include "engine/platform/Prefs.h"

namespace {
// The cast matters: std::isspace is undefined for negative values, which the bytes of non-ASCII
// UTF-8 text become where char is signed.
bool IsWhiteSpace(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// For text that is all white space the two searches cross, begin at the end and end at the start,
// so the comparison yields an empty string instead of a reversed range.
std::string Trim(const std::string& text) {
    auto begin = std::find_if_not(text.begin(), text.end(), IsWhiteSpace);
    auto end = std::find_if_not(text.rbegin(), text.rend(), IsWhiteSpace).base();
    return begin < end ? std::string(begin, end) : std::string();
}

// Drops every occurrence, inner ones too: "(play button)" without "() " becomes "playbutton".
std::string WithoutChars(const std::string& text, const std::string& chars) {
    std::string out;
    for (char c : text)
        if (chars.find(c) == std::string::npos) out += c;
    return out;
}

// Length as the table's authors count it: in UTF-16 units.
size_t TextLength(const std::string& text) {
    size_t n = 0;
    for (unsigned char c : text) {
        // UTF-8 continuation bytes add nothing, so a character is counted at its lead byte. A lead
        // byte from 0xF0 up starts a four-byte character, which is a surrogate pair in UTF-16 and
        // counts two; "ü" has two bytes and counts one.
        if ((c & 0xC0) == 0x80) continue;
        n += c >= 0xF0 ? 2 : 1;
    }
    return n;
}

// True for blank lines and for lines with at most two units besides spaces, such as a lone brace.
// LoadSystem passes over them without using up its skip count.
bool IsShort(const std::string& line) {
    return TextLength(WithoutChars(line, " ")) <= 2;
}

// The brackets may stand anywhere, so a translated text containing "(...)" also passes. LoadSystem
// therefore steps over the value lines of a block it has read.
bool IsBlockHeader(const std::string& line) {
    return line.find('(') != std::string::npos && line.find(')') != std::string::npos;
}

// Replaces the two characters backslash and n by one line feed. The search resumes just after the
// inserted character.
std::string ReplaceLineBreaks(std::string text) {
    for (size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1))
        text.replace(at, 2, 1, '\n');
    return text;
}

// The table cut into lines at each line feed; a carriage return before it goes too, so a table
// saved with CR LF line ends reads as one saved with LF.
std::vector<std::string> SplitLines(const std::string& text) {
    // The result has at least one line, even for empty text, so LoadSystem can take the front
    // without a check. Text ending in a line feed gives a last, empty line.
    std::vector<std::string> lines;
    size_t begin = 0;
    for (;;) {
        size_t end = text.find('\n', begin);
        std::string line = text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        if (end == std::string::npos) break;
        begin = end + 1;
    }
    return lines;
}

// Takes what follows the first '=', or the whole line when there is none: "Languages = 9" gives 9.
// Trailing letters make it invalid rather than being ignored, as std::stoi alone would do.
int ParseLanguageCount(const std::string& header) {
    size_t eq = header.find('=');
    std::string number = Trim(WithoutChars(eq == std::string::npos ? header : header.substr(eq + 1), " "));
    size_t digits = number.empty() ? 0 : (number[0] == '-' || number[0] == '+' ? 1 : 0);
    bool valid =
        digits < number.size() && std::all_of(number.begin() + static_cast<long>(digits), number.end(),
                                              [](char c) { return c >= '0' && c <= '9'; });
    // A number too large for int ends in the same invalid_argument as one that is not a number.
    try {
        if (valid) return std::stoi(number);
    } catch (const std::out_of_range&) {
    }
    throw std::invalid_argument(
        "LanguageManager.LoadSystem: the language count in the header is not a number: " + header);
}

std::shared_ptr<SaveSystemDataArchitecture::SettingsData> SavedSettings() {
    auto record = SaveSystem::PlayerData();
    return record ? record->SettingsData() : nullptr;
}

// The choice saved in the player record; none without a record.
std::optional<std::string> SavedLanguageName() {
    auto settings = SavedSettings();
    return settings ? settings->SelectedLanguage() : std::nullopt;
}

// Asks the save system for its background save (AsyncSave with no completion action), as a static
// or as an operation of the instance; a save system without AsyncSave is asked for nothing.
template <typename S = SaveSystem>
void RequestSave() {
    // The function is a template so that the branch whose call does not exist is discarded; in an
    // ordinary function both branches would have to compile.
    if constexpr (requires { S::AsyncSave(std::function<void()>{}); }) {
        S::AsyncSave(std::function<void()>{});
    } else if constexpr (requires(S & system) { system.AsyncSave(std::function<void()>{}); }) {
        if (S* system = S::Instance()) system->AsyncSave(std::function<void()>{});
    }
}

// Writes the choice into the player record and asks for a save in the background.
void SaveLanguageName(const std::string& name) {
    auto settings = SavedSettings();
    // Without a player record nothing is stored and no save is requested.
    if (!settings) return;
    settings->SetSelectedLanguage(name);
    RequestSave();
}
}  // namespace

// The table is not loaded here; that waits for Init or the first GetValue.
void LanguageManager::Start() {
    RegisterForLogin();
}

// The flag goes up before the loading, so a call made while it runs, or after it failed, returns
// at once.
void LanguageManager::Init() {
    if (isInited) return;
    isInited = true;
    LoadSystem();
    LoadSelectedLanguage();
}

void LanguageManager::LoadSystem() {
    localizations.clear();
    availableLanguages.clear();
    languageTextAsset = engine::Resources::LoadText(ResourceName);
    if (!languageTextAsset) {
        engine::Log::Error(std::string("Language Manager: the resource \"") + ResourceName + "\" is missing");
        return;
    }
    const std::vector<std::string> lines = SplitLines(*languageTextAsset);
    const int languageCount = ParseLanguageCount(lines.front());

    int skip = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (IsShort(lines[i])) continue;
        if (skip > 0) {
            --skip;
            continue;
        }
        if (!IsBlockHeader(lines[i])) continue;

        LanguageDataClass entry{WithoutChars(lines[i], "() "), {}};
        // Remembered so that a block failing halfway can take back the languages it added.
        const size_t languagesBefore = availableLanguages.size();
        size_t valueLine = 0;
        try {
            for (int j = 1; j <= languageCount; ++j) {
                valueLine = i + static_cast<size_t>(j);
                if (valueLine >= lines.size()) throw std::runtime_error("the table ends inside the block");
                const std::string& line = lines[valueLine];
                size_t arrow = line.find("=>");
                if (arrow == std::string::npos) throw std::runtime_error("the value line has no \"=>\"");
                const auto language = Extensions::ParseEnum<LanguageType>(line.substr(0, arrow));
                // Everything after the first arrow is the value, leading spaces and later arrows
                // included.
                entry.localizations.push_back({language, line.substr(arrow + 2)});
                // The list stops growing at the declared count, so once a block has filled it,
                // later blocks add no duplicates.
                if (availableLanguages.size() < static_cast<size_t>(languageCount))
                    availableLanguages.push_back(language);
            }
        } catch (const std::exception& e) {
            // The bad block alone is dropped; the scan goes on after its header.
            engine::Log::Error("Language Manager is not initialized! :\n" +
                               (valueLine < lines.size() ? lines[valueLine] : std::string()) + "\n" +
                               std::to_string(valueLine) + "\n" + e.what());
            availableLanguages.resize(languagesBefore);
            continue;
        }
        localizations.push_back(std::move(entry));
        skip = languageCount;
    }
}

// Order of preference: player record, stored preference, device language, English. The preference
// is read only when the record has no name; a recorded name that the table lacks goes straight to
// the device language.
void LanguageManager::LoadSelectedLanguage() {
    std::string name = SavedLanguageName().value_or("");
    if (name.empty()) name = engine::Prefs::GetString(PreferencesKey, "");
    if (HasLanguage(name)) {
        selectedLanguage = Extensions::ParseEnum<LanguageType>(name);
        return;
    }
    const engine::SystemLanguage system = engine::DeviceInfo::systemLanguage();
    selectedLanguage = HasLanguage(engine::SystemLanguageName(system))
                           ? SystemLanguage_To_LanguageType(system)
                           : DefaultLanguage;
    // Only a choice made here is written back; a name that was found in the record or preference
    // is left as it is.
    SaveLanguageName(LanguageTypeName(selectedLanguage));
}

bool LanguageManager::HasLanguage(const std::string& languageName) const {
    return std::any_of(availableLanguages.begin(), availableLanguages.end(),
                       [&](LanguageType l) { return LanguageTypeName(l) == languageName; });
}

// A device language without a counterpart in the enum makes the parse throw, which becomes the
// default language.
LanguageType LanguageManager::SystemLanguage_To_LanguageType(engine::SystemLanguage systemLanguage) {
    try {
        return Extensions::ParseEnum<LanguageType>(engine::SystemLanguageName(systemLanguage));
    } catch (const std::exception&) {
        return DefaultLanguage;
    }
}

void LanguageManager::ChangeLanguage(LanguageType language) {
    ChangeLanguage(LanguageTypeName(language));
}

void LanguageManager::ChangeLanguage(const std::string& languageName) {
    for (LanguageType language : availableLanguages) {
        if (LanguageTypeName(language) != languageName) continue;
        // Set before the event, so subscribers that call GetValue from their handler already get
        // the new language.
        selectedLanguage = language;
        SaveLanguageName(languageName);
        if (OnChangedLanguage) OnChangedLanguage.Invoke();
        engine::Prefs::SetString(PreferencesKey, languageName);
        return;
    }
    // An unknown name leaves the selection, record and preference untouched.
    engine::Log::Error("The language is not found! {" + languageName + "}");
}

std::string LanguageManager::GetValue(const std::string& key, const std::vector<std::string>& args) {
    return GetValue(key, selectedLanguage, args);
}

std::string LanguageManager::GetValue(const std::string& key, LanguageType language,
                                      const std::vector<std::string>& args) {
    if (!isInited) Init();
    // A language the table does not list is answered in English.
    const LanguageType target =
        std::find(availableLanguages.begin(), availableLanguages.end(), language) != availableLanguages.end()
            ? language
            : DefaultLanguage;
    // Ids lost their inner spaces while loading, but keys are only trimmed at the ends. A header
    // "(play button)" is therefore found by "playbutton" and not by "play button". With duplicate
    // ids the first block wins.
    const std::string wanted = Trim(key);
    auto entry = std::find_if(localizations.begin(), localizations.end(),
                              [&](const LanguageDataClass& e) { return Trim(e.id) == wanted; });
    if (entry != localizations.end()) {
        auto value = std::find_if(entry->localizations.begin(), entry->localizations.end(),
                                  [&](const LanguageValueClass& v) { return v.language == target; });
        if (value != entry->localizations.end()) {
            std::string text = value->value;
            // Without arguments the text is not formatted at all, so "{0}" and "{{" stay as
            // written.
            if (!args.empty()) {
                try {
                    text = Format(text, args);
                } catch (const std::invalid_argument&) {
                    // A bad placeholder shows the text as written.
                }
            }
            // Runs after formatting, so line breaks written inside arguments are converted too.
            // Shaping comes last because letter forms depend on their neighbours in the finished
            // text.
            text = ReplaceLineBreaks(std::move(text));
            if (selectedLanguage == LanguageType::Arabic) text = engine::kits::ArabicShaping::Shape(text);
            return text;
        }
    }
    engine::Log::Error("Language value isn't found! {" + key + "} {" + LanguageTypeName(language) + "}");
    return "NAN";
}

std::string LanguageManager::GetLocalizedLanguageString(LanguageType language) {
    switch (language) {
        case LanguageType::Turkish:
            return "Türkçe";
        case LanguageType::Russian:
            return "русский";
        case LanguageType::German:
            return "Deutsche";
        case LanguageType::French:
            return "Français";
        case LanguageType::Spanish:
            return "Español";
        case LanguageType::Portuguese:
            return "Português";
        case LanguageType::Arabic:
            return engine::kits::ArabicShaping::Shape("عربى");
        case LanguageType::Hindi:
            return "हिन्दी";
        // English shares the final return with values outside the enum.
        case LanguageType::English:
            break;
    }
    return "English";
}

void LanguageManager::RegisterForLogin() {
    ResetForLoginClassContainer::Add(this, this);
}

// ChangeLanguage follows even when the choice is the same, so subscribers refresh and the
// preference matches the new player.
void LanguageManager::OnResetForLogin() {
    LoadSelectedLanguage();
    ChangeLanguage(selectedLanguage);
}

// One pass from left to right; inserted arguments are not scanned again, so braces inside them
// stay text. For the argument "ab", "{0,5}" gives three spaces and "ab", while "{0,-5}" puts the
// spaces after it.
std::string LanguageManager::Format(const std::string& format, const std::vector<std::string>& args) {
    auto fail = [] { throw std::invalid_argument("Input string was not in a correct format."); };
    std::string out;
    const size_t n = format.size();
    for (size_t i = 0; i < n; ++i) {
        const char c = format[i];
        if (c == '}') {
            if (i + 1 < n && format[i + 1] == '}') {
                out += '}';
                ++i;
                continue;
            }
            fail();
        }
        if (c != '{') {
            out += c;
            continue;
        }
        if (i + 1 < n && format[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        // {index[,alignment][:format]}
        size_t p = i + 1;
        if (p >= n || !std::isdigit(static_cast<unsigned char>(format[p]))) fail();
        size_t index = 0;
        while (p < n && std::isdigit(static_cast<unsigned char>(format[p]))) {
            index = index * 10 + static_cast<size_t>(format[p] - '0');
            // The limit stops a long run of digits from overflowing; the alignment below has the
            // same one.
            if (index > 1000000) fail();
            ++p;
        }
        while (p < n && format[p] == ' ') ++p;
        long alignment = 0;
        if (p < n && format[p] == ',') {
            ++p;
            while (p < n && format[p] == ' ') ++p;
            bool left = p < n && format[p] == '-';
            if (left) ++p;
            if (p >= n || !std::isdigit(static_cast<unsigned char>(format[p]))) fail();
            while (p < n && std::isdigit(static_cast<unsigned char>(format[p]))) {
                alignment = alignment * 10 + (format[p] - '0');
                if (alignment > 1000000) fail();
                ++p;
            }
            if (left) alignment = -alignment;
            while (p < n && format[p] == ' ') ++p;
        }
        if (p < n && format[p] == ':') {
            // Format strings do not apply to text arguments; skip to the closing brace.
            ++p;
            while (p < n && format[p] != '}') {
                if (format[p] == '{') fail();
                ++p;
            }
        }
        if (p >= n || format[p] != '}') fail();
        if (index >= args.size()) fail();
        const std::string& arg = args[index];
        // The width is a minimum: a longer argument is inserted whole. Length is measured in
        // UTF-16 units, so accented letters pad like plain ones.
        const size_t width = static_cast<size_t>(alignment < 0 ? -alignment : alignment);
        const size_t length = TextLength(arg);
        const std::string pad = width > length ? std::string(width - length, ' ') : std::string();
        out += alignment < 0 ? arg + pad : pad + arg;
        // Leaves i on the closing brace, and the loop's increment moves past it.
        i = p;
    }
    return out;
}
