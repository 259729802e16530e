/*
 * Finds a setting's text by key and converts it to the type asked for. The typed getters and Has
 * all go through Lookup, which stops at the first source holding the key. The files are read once
 * per runtime, by the first lookup that neither an override nor the environment answers, and kept
 * in SettingsState. One mutex guards that state; Set and Unset change only the overrides.
 */
#include "engine/core/Settings.h"

#include <cctype>
#include <cstdlib>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/ReadFile.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {
struct SettingsState : Facility {
    std::mutex mutex;
    bool loaded = false;
    std::map<std::string, std::string> files;
    std::map<std::string, std::string> overrides;
};
SettingsState& S() {
    return Runtime::Current().Get<SettingsState>();
}

// Merges one file into the map, replacing keys already there. Values that aren't strings are kept
// as their JSON text, so 8080 becomes "8080" and true becomes "true" for the getters to parse. A
// file that can't be read adds nothing, and one that fails to parse is logged and adds nothing.
void ReadSettingsFile(const std::filesystem::path& path, std::map<std::string, std::string>& into) {
    auto text = ReadFile(path);
    if (!text) return;
    try {
        auto j = nlohmann::json::parse(*text);
        if (!j.is_object()) throw std::runtime_error("not an object");
        for (auto& [k, v] : j.items()) into[k] = v.is_string() ? v.get<std::string>() : v.dump();
    } catch (const std::exception& e) {
        Log::Error("Settings: cannot read " + path.string() + ": " + e.what());
    }
}

std::optional<std::string> Lookup(const std::string& key) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    if (auto it = s.overrides.find(key); it != s.overrides.end()) return it->second;
    // A variable that is set but empty still counts as a value and hides the files.
    if (const char* env = std::getenv(Settings::EnvironmentName(key).c_str())) return std::string(env);
    if (!s.loaded) {
        // Set before reading, so a missing or malformed file isn't tried again on later lookups.
        s.loaded = true;
        // The order matters: the second file overwrites keys of the first.
        ReadSettingsFile(Application::contentPath() / "settings.json", s.files);
        ReadSettingsFile(Application::persistentDataPath() / "settings.json", s.files);
    }
    if (auto it = s.files.find(key); it != s.files.end()) return it->second;
    return std::nullopt;
}
}  // namespace

std::string Settings::EnvironmentName(const std::string& key) {
    std::string out = "CURBSIDE_";
    for (size_t i = 0; i < key.size(); ++i) {
        char c = key[i];
        // An underscore goes in only where a capital follows a character that isn't one, so a run
        // of capitals stays together: maxFPS ends in MAX_FPS.
        if (std::isupper(static_cast<unsigned char>(c)) && i > 0 &&
            !std::isupper(static_cast<unsigned char>(key[i - 1])))
            out += '_';
        out += static_cast<char>(c == '-' ? '_' : std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

std::string Settings::GetString(const std::string& key, const std::string& fallback) {
    return Lookup(key).value_or(fallback);
}

bool Settings::GetBool(const std::string& key, bool fallback) {
    auto v = Lookup(key);
    if (!v) return fallback;
    std::string s;
    for (char c : *v) s += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (s == "true" || s == "1" || s == "yes" || s == "on") return true;
    if (s == "false" || s == "0" || s == "no" || s == "off") return false;
    // Text outside both lists counts as no answer, not as false.
    return fallback;
}

int Settings::GetInt(const std::string& key, int fallback) {
    auto v = Lookup(key);
    if (!v) return fallback;
    try {
        // Reads the leading number, so "12px" gives 12; text without one, or a number out of
        // range, throws and gives the fallback.
        return std::stoi(*v);
    } catch (...) {
        return fallback;
    }
}

double Settings::GetDouble(const std::string& key, double fallback) {
    auto v = Lookup(key);
    if (!v) return fallback;
    try {
        return std::stod(*v);
    } catch (...) {
        return fallback;
    }
}

bool Settings::Has(const std::string& key) {
    return Lookup(key).has_value();
}

void Settings::Set(const std::string& key, const std::string& value) {
    std::lock_guard lock(S().mutex);
    S().overrides[key] = value;
}

void Settings::Unset(const std::string& key) {
    std::lock_guard lock(S().mutex);
    // Values from the environment or the files show through again.
    S().overrides.erase(key);
}

void Settings::AddTo(Runtime& runtime) {
    runtime.Add<SettingsState>();
}

}  // namespace engine
