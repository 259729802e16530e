/*
 * Resolves an index and key pair to a resource path through a list that is itself a loaded asset.
 * One shared pointer per run holds that asset: Instance fills it on demand and ResetInstance
 * empties it. The JSON functions fill the list, with missing fields read as empty.
 */
#include "Utilities/RuntimeObjectDB.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/RuntimeLocal.h"

void from_json(const engine::Json& j, RuntimeObjectItem& item) {
    item.resourcesURL = j.value("resourcesURL", std::string());
    item.key = j.value("key", std::string());
}

void to_json(engine::Json& j, const RuntimeObjectItem& item) {
    j = engine::Json{{"resourcesURL", item.resourcesURL}, {"key", item.key}};
}

void from_json(const engine::Json& j, RuntimeObjectDB& db) {
    db.items = j.value("items", std::vector<RuntimeObjectItem>());
}

std::shared_ptr<RuntimeObjectDB>& RuntimeObjectDB::_Instance() {
    // Loaded at the first use in a run.
    static const engine::RuntimeLocal<std::shared_ptr<RuntimeObjectDB>> instance;
    return instance.get();
}

void RuntimeObjectDB::ResetInstance() {
    _Instance().reset();
}

// While the load gives nothing the pointer stays empty, so the next call tries again and callers
// must expect null.
RuntimeObjectDB* RuntimeObjectDB::Instance() {
    auto& instance = _Instance();
    if (!instance) instance = engine::Resources::Load<RuntimeObjectDB>("RuntimeObjectDB");
    return instance.get();
}

std::string RuntimeObjectDB::GetUrl(int staticIndex, const std::string& key) const {
    if (staticIndex == -1) return "";
    // The bounds are tested before the key, so a stale index cannot read outside the list.
    if (staticIndex >= 0 && static_cast<size_t>(staticIndex) < items.size() &&
        items[static_cast<size_t>(staticIndex)].key == key)
        return items[static_cast<size_t>(staticIndex)].resourcesURL;
    engine::Log::Error("Resources Item Key Error: " + std::to_string(staticIndex) + " : " + key);
    return "-1";
}
