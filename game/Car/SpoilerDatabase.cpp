/*
 * Reads the spoiler rows from JSON, taking each id from the row's template, and finds or
 * instantiates them.
 */
#include "Car/SpoilerDatabase.h"

#include "Car/CarTemplates.h"
#include "engine/core/Templates.h"

engine::GameObject* SpoilerDatabase::ChangableSpoiler::Instantiate(engine::Transform* parent) const {
    // Comes first because the path is then looked up among the registered templates.
    CarTemplates::EnsureRegistered();
    return engine::Templates::Instantiate(spoilerPrefab, parent);
}

const SpoilerDatabase::ChangableSpoiler* SpoilerDatabase::FindSpoiler(const std::string& spoilerId) const {
    for (const auto& row : spoilers)
        if (row.spoilerId == spoilerId) return &row;
    return nullptr;
}

void from_json(const engine::Json& j, SpoilerDatabase::ChangableSpoiler& row) {
    row.spoilerPrefab = j.value("spoilerPrefab", std::string());
    // Needs the path read above; a missing path is passed on as empty text.
    row.spoilerId = CarTemplates::PartIdOf(row.spoilerPrefab, "spoilerId");
}

void from_json(const engine::Json& j, SpoilerDatabase& database) {
    database.spoilers = j.value("spoilers", std::vector<SpoilerDatabase::ChangableSpoiler>());
}
