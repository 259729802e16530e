/*
 * Keeps typed preferences in a JSON object in memory and reads and writes it as one file. The
 * first access through Values() loads the file; setters and deletions then change memory alone
 * until Save writes it all out. The store belongs to the current Runtime, and each public method
 * that touches it holds its mutex throughout.
 */
#include "engine/platform/Prefs.h"

#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Files.h"

namespace engine {
namespace {
struct PrefsStore : Facility {
    std::recursive_mutex mutex;
    bool loaded = false;
    nlohmann::json values = nlohmann::json::object();
};
PrefsStore& S() {
    return Runtime::Current().Get<PrefsStore>();
}
std::filesystem::path FilePath() {
    return Application::persistentDataPath() / "prefs.json";
}

// Does not lock: the caller must hold the mutex, also for as long as it uses the returned
// reference.
nlohmann::json& Values() {
    auto& s = S();
    if (!s.loaded) {
        // Set before the read, so a file that is absent or does not parse is tried once and leaves
        // an empty store, not an error at each access.
        s.loaded = true;
        s.values = nlohmann::json::object();
        if (auto text = Files::ReadAll(FilePath())) {
            try {
                auto j = nlohmann::json::parse(*text);
                if (j.is_object()) s.values = std::move(j);
            } catch (const std::exception& e) {
                Log::Error(std::string("Prefs: cannot read prefs.json: ") + e.what());
            }
        }
    }
    return s.values;
}
}  // namespace

int Prefs::GetInt(const std::string& key, int fallback) {
    std::lock_guard lock(S().mutex);
    auto& v = Values();
    auto it = v.find(key);
    // A value of another type counts as absent: a key stored by SetFloat gives the fallback here,
    // even for 2.0.
    return it != v.end() && it->is_number_integer() ? it->get<int>() : fallback;
}

void Prefs::SetInt(const std::string& key, int value) {
    std::lock_guard lock(S().mutex);
    Values()[key] = value;
}

float Prefs::GetFloat(const std::string& key, float fallback) {
    std::lock_guard lock(S().mutex);
    auto& v = Values();
    auto it = v.find(key);
    return it != v.end() && it->is_number_float() ? it->get<float>() : fallback;
}

void Prefs::SetFloat(const std::string& key, float value) {
    std::lock_guard lock(S().mutex);
    Values()[key] = static_cast<double>(value);
}

std::string Prefs::GetString(const std::string& key, const std::string& fallback) {
    std::lock_guard lock(S().mutex);
    auto& v = Values();
    auto it = v.find(key);
    return it != v.end() && it->is_string() ? it->get<std::string>() : fallback;
}

void Prefs::SetString(const std::string& key, const std::string& value) {
    std::lock_guard lock(S().mutex);
    Values()[key] = value;
}

bool Prefs::HasKey(const std::string& key) {
    std::lock_guard lock(S().mutex);
    return Values().contains(key);
}

void Prefs::DeleteKey(const std::string& key) {
    std::lock_guard lock(S().mutex);
    Values().erase(key);
}

void Prefs::DeleteAll() {
    std::lock_guard lock(S().mutex);
    // loaded stays true, so the old file is not read back in; it keeps its content until Save.
    Values() = nlohmann::json::object();
}

void Prefs::Save() {
    std::lock_guard lock(S().mutex);
    try {
        // dump throws on a string that is not valid UTF-8, so it stands inside the try with the
        // write. Either failure is logged and the values stay in memory.
        Files::WriteAllAtomic(FilePath(), Values().dump(2));
    } catch (const std::exception& e) {
        Log::Error(std::string("Prefs: cannot save: ") + e.what());
    }
}

void Prefs::AddTo(Runtime& runtime) {
    runtime.Add<PrefsStore>();
}

void Prefs::Reset() {
    std::lock_guard lock(S().mutex);
    // Changes not yet saved are dropped.
    S().loaded = false;
    S().values = nlohmann::json::object();
}

}  // namespace engine
