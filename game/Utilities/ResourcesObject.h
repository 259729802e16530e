#pragma once
#include <memory>
#include <string>

#include "Utilities/RuntimeObjectDB.h"
#include "engine/core/Json.h"
#include "engine/core/Resources.h"

// A reference to an asset of type T that is loaded from the built-in resources only when needed.
template <typename T>
struct ResourcesObject {
    int staticIndex = -1;
    std::string key = "-1";

    std::string ResourcesURL() const {
        if (staticIndex == -1) return "";
        RuntimeObjectDB* db = RuntimeObjectDB::Instance();
        return db ? db->GetUrl(staticIndex, key) : std::string("-1");
    }

    // The last segment of the path, "\" and "/" both counting as separators.
    std::string ResourcesName() const {
        std::string url = ResourcesURL();
        for (char& c : url)
            if (c == '\\') c = '/';
        auto slash = url.find_last_of('/');
        return slash == std::string::npos ? url : url.substr(slash + 1);
    }

    // None when nothing is at the path.
    std::shared_ptr<T> GetValue() const {
        std::string url = ResourcesURL();
        if (url.empty() || url == "-1") return nullptr;
        return engine::Resources::Load<T>(url);
    }

    // Editing aid; nothing happens while the game runs.
    void SetValueEditor(const T&, const void* /*objectThatDirty*/) {}
};

template <typename T>
void from_json(const engine::Json& j, ResourcesObject<T>& r) {
    r.staticIndex = j.value("staticIndex", -1);
    r.key = j.value("key", std::string("-1"));
}

template <typename T>
void to_json(engine::Json& j, const ResourcesObject<T>& r) {
    j = engine::Json{{"staticIndex", r.staticIndex}, {"key", r.key}};
}
