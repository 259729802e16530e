#pragma once
// The build's settings: content/settings.json, overridden by <data folder>/settings.json, by the
// environment (CURBSIDE_ followed by the key in upper snake case: webServerBaseUrl is
// CURBSIDE_WEB_SERVER_BASE_URL) and by values set at run time (the command line).
#include <string>

namespace engine {

class Runtime;

class Settings {
public:
    static std::string GetString(const std::string& key, const std::string& fallback = "");
    static bool GetBool(const std::string& key, bool fallback = false);
    static int GetInt(const std::string& key, int fallback = 0);
    static double GetDouble(const std::string& key, double fallback = 0.0);
    static bool Has(const std::string& key);
    // A run-time override; wins over every file and the environment.
    static void Set(const std::string& key, const std::string& value);
    static void Unset(const std::string& key);
    static std::string EnvironmentName(const std::string& key);
    static void AddTo(Runtime& runtime);
};

}  // namespace engine
