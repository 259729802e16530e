#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Json.h"

// One entry of the runtime object list: where an asset lives and the key references check it by.
struct RuntimeObjectItem {
    std::string resourcesURL;
    std::string key;
};
void from_json(const engine::Json& j, RuntimeObjectItem& item);
void to_json(engine::Json& j, const RuntimeObjectItem& item);

// The data asset "RuntimeObjectDB": the paths that resource references point at.
class RuntimeObjectDB {
public:
    std::vector<RuntimeObjectItem> items;

    static RuntimeObjectDB* Instance();
    // Forgets the loaded asset; the next use loads it again.
    static void ResetInstance();
    // "" for index -1; the entry's path when its key matches; otherwise logs the mismatch and gives "-1".
    std::string GetUrl(int staticIndex, const std::string& key) const;

private:
    static std::shared_ptr<RuntimeObjectDB>& _Instance();
};
void from_json(const engine::Json& j, RuntimeObjectDB& db);
