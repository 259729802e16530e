/*
 * Reads the wheel rows from JSON, taking each id from the row's template, and finds or
 * instantiates them.
 */
#include "Car/WheelDatabase.h"

#include "Car/CarTemplates.h"
#include "engine/core/Templates.h"

engine::GameObject* WheelDatabase::ChangableWheel::Instantiate(engine::Transform* parent) const {
    // Registration must precede the lookup of the template by its path.
    CarTemplates::EnsureRegistered();
    return engine::Templates::Instantiate(wheelPrefab, parent);
}

const WheelDatabase::ChangableWheel* WheelDatabase::FindWheel(const std::string& wheelId) const {
    for (const auto& row : wheels)
        if (row.wheelId == wheelId) return &row;
    return nullptr;
}

void from_json(const engine::Json& j, WheelDatabase::ChangableWheel& row) {
    row.wheelPrefab = j.value("wheelPrefab", std::string());
    // Follows the path's assignment, since the id is found through it.
    row.wheelId = CarTemplates::PartIdOf(row.wheelPrefab, "wheelId");
}

void from_json(const engine::Json& j, WheelDatabase& database) {
    // A missing list gives an empty catalogue.
    database.wheels = j.value("wheels", std::vector<WheelDatabase::ChangableWheel>());
}
