/*
 * Finds the file for a resource path under the root folder and reads it as JSON or text, beside a
 * cache of typed assets keyed by path and type. The header's Load holds Mutex while it searches
 * the cache and calls LoadJson, so nothing LoadJson calls may lock Mutex again; the root folder
 * has its own rootMutex, which can be taken meanwhile. UnloadUnusedAssets and ClearCache change
 * the cache under Mutex.
 */
#include "engine/core/Resources.h"

#include "engine/core/Application.h"
#include "engine/core/ParsedContent.h"
#include "engine/core/ReadFile.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {
struct ResourceCache : Facility {
    std::mutex mutex;  // the assets
    std::mutex rootMutex;
    std::filesystem::path rootOverride;
    std::shared_ptr<ParsedContent> parsed;  // the content folder's files only
    std::map<std::pair<std::string, std::type_index>, std::shared_ptr<void>> assets;
};

ResourceCache& R() {
    return Runtime::Current().Get<ResourceCache>();
}
}  // namespace

void Resources::AddTo(Runtime& runtime) {
    auto& cache = runtime.Add<ResourceCache>();
    cache.rootOverride = runtime.options().resources;
    cache.parsed = runtime.options().parsedContent;
}

std::mutex& Resources::Mutex() {
    return R().mutex;
}

std::map<std::pair<std::string, std::type_index>, std::shared_ptr<void>>& Resources::Cache() {
    return R().assets;
}

std::filesystem::path Resources::root() {
    std::filesystem::path folder;
    {
        std::lock_guard lock(R().rootMutex);
        folder = R().rootOverride;
    }
    return folder.empty() ? Application::contentPath() / "Resources" : folder;
}

void Resources::SetRoot(const std::filesystem::path& folder) {
    {
        // Released before ClearCache takes Mutex. Load takes Mutex first and rootMutex second, so
        // holding both here in the opposite order could deadlock.
        std::lock_guard lock(R().rootMutex);
        R().rootOverride = folder;
    }
    ClearCache();
}

std::optional<std::filesystem::path> Resources::Locate(const std::string& path) {
    // Two dots in a row are refused even inside a name such as "a..b".
    if (path.empty() || path.find("..") != std::string::npos) return std::nullopt;
    std::filesystem::path full = root() / path;
    std::error_code ec;
    auto dir = full.parent_path();
    // The last part is used whole, dots included: "ui/v1.2" looks for v1.2.json, then for files
    // such as v1.2.txt.
    auto stem = full.filename().string();
    // Prefer JSON (found without reading the folder), then any other extension, in name order so
    // the choice is stable.
    std::filesystem::path json = dir / (stem + ".json");
    if (std::filesystem::is_regular_file(json, ec)) return json;
    if (!std::filesystem::is_directory(dir, ec)) return std::nullopt;
    std::optional<std::filesystem::path> best;
    for (auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (!entry.is_regular_file()) continue;
        if (entry.path().stem().string() != stem) continue;
        // Folder iteration has no specified order; keeping the smallest path lets icon.bin win
        // over icon.txt each time.
        if (!best || entry.path() < *best) best = entry.path();
    }
    return best;
}

std::shared_ptr<const Json> Resources::LoadJson(const std::string& path) {
    auto file = Locate(path);
    if (!file) return nullptr;
    ParsedContent* store = nullptr;
    {
        std::lock_guard lock(R().rootMutex);
        // With an override set, store stays null and the file is read and parsed afresh.
        if (R().rootOverride.empty()) store = R().parsed.get();
    }
    if (store)
        if (auto kept = store->Find(*file)) return kept;
    auto text = ReadFile(*file);
    if (!text) return nullptr;
    try {
        auto tree = std::make_shared<const Json>(Json::parse(*text));
        if (store) store->Keep(*file, tree);
        return tree;
    } catch (const std::exception& e) {
        Log::Error("Resources.Load " + path + ": " + e.what());
        return nullptr;
    }
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
    auto file = Locate(path);
    if (!file) return std::nullopt;
    return ReadFile(*file);
}

bool Resources::Exists(const std::string& path) {
    return Locate(path).has_value();
}

AsyncOperationPtr Resources::UnloadUnusedAssets() {
    std::lock_guard lock(Mutex());
    auto& cache = Cache();
    // A count of 1 is the cache's own reference. Mutex is held, so Load cannot hand out another
    // between the test and the erase.
    for (auto it = cache.begin(); it != cache.end();)
        it = it->second.use_count() == 1 ? cache.erase(it) : std::next(it);
    return CompletedOperation();
}

void Resources::ClearCache() {
    std::lock_guard lock(Mutex());
    Cache().clear();
}

}  // namespace engine
