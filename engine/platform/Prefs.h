#pragma once
// The key/value preferences store: one JSON file, "prefs.json", in the data folder.
#include <string>

namespace engine {

class Runtime;

class Prefs {
public:
    static int GetInt(const std::string& key, int fallback = 0);
    static void SetInt(const std::string& key, int value);
    static float GetFloat(const std::string& key, float fallback = 0.0f);
    static void SetFloat(const std::string& key, float value);
    static std::string GetString(const std::string& key, const std::string& fallback = "");
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Writes the store to disk (also done when the application quits).
    static void Save();
    // Forgets the loaded store; the next use reads the file of the current data folder.
    static void Reset();

    static void AddTo(Runtime& runtime);
};

}  // namespace engine
