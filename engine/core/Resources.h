#pragma once
// Built-in resources under content/Resources: data assets (JSON read into T through its
// from_json(const engine::Json&, T&)), text assets, and marker resources tested for presence.
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <typeindex>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"

namespace engine {

class Runtime;

class Resources {
public:
    static std::filesystem::path root();
    // Uses another folder (a test fixture) instead of content/Resources; empty restores the default.
    static void SetRoot(const std::filesystem::path& folder);

    // A data asset, read once and kept; none when the resource is missing or does not read as T.
    template <typename T>
    static std::shared_ptr<T> Load(const std::string& path) {
        std::lock_guard lock(Mutex());
        auto key = std::make_pair(path, std::type_index(typeid(T)));
        auto& cache = Cache();
        if (auto it = cache.find(key); it != cache.end()) return std::static_pointer_cast<T>(it->second);
        auto json = LoadJson(path);
        if (!json) return nullptr;
        try {
            auto value = std::make_shared<T>(json->template get<T>());
            cache[key] = value;
            return value;
        } catch (const std::exception& e) {
            Log::Error("Resources.Load " + path + ": " + e.what());
            return nullptr;
        }
    }
    // A JSON resource as a tree of its own; none when it is missing or does not parse.
    static std::shared_ptr<const Json> LoadJson(const std::string& path);
    // A text asset (any file whose name without extension is the path's last part).
    static std::optional<std::string> LoadText(const std::string& path);
    static bool Exists(const std::string& path);
    static std::optional<std::filesystem::path> Locate(const std::string& path);

    // Releases assets nothing holds any more.
    static AsyncOperationPtr UnloadUnusedAssets();
    static void ClearCache();

    static void AddTo(Runtime& runtime);

private:
    static std::mutex& Mutex();
    static std::map<std::pair<std::string, std::type_index>, std::shared_ptr<void>>& Cache();
};

}  // namespace engine
