#pragma once
#include <string>
#include <vector>

#include "Utilities/ScriptableObjectSingletonComponent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"

// The spoiler catalogue (data asset "SpoilerDatabase"): the spoilers a car can be fitted with.
class SpoilerDatabase : public ScriptableObjectSingletonComponent<SpoilerDatabase> {
public:
    struct ChangableSpoiler {
        // Resource path of the spoiler's template (a SpoilerPrefab on its root).
        std::string spoilerPrefab;
        // The spoilerId of that template's SpoilerPrefab.
        std::string spoilerId;
        // A copy of the template; none when it is not registered.
        engine::GameObject* Instantiate(engine::Transform* parent = nullptr) const;
    };

    std::vector<ChangableSpoiler> spoilers;

    // The first row whose template carries the id; none when no row does.
    const ChangableSpoiler* FindSpoiler(const std::string& spoilerId) const;
};

void from_json(const engine::Json& j, SpoilerDatabase::ChangableSpoiler& row);
void from_json(const engine::Json& j, SpoilerDatabase& database);
