/*
 * Registers builders that turn level resources into ready game objects. RegisterFolder finds the
 * numbered paths and RegisterLevel ties each one to a builder; when that builder runs, it makes
 * the model first and then lets a wiring function add the level component from the matching data
 * section. Event levels are registered through their own class.
 */
#include "Game/LevelTemplates.h"

#include <memory>
#include <string>

#include "Car/ModelTemplate.h"
#include "Game/DriftLevel.h"
#include "Game/EventLevelTemplates.h"
#include "Game/ParkingLevel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Templates.h"

namespace {

using Wiring = void (*)(const engine::Json& section, engine::GameObject& root);

engine::GameObject* Child(engine::GameObject& root, const engine::Json& section, const char* key) {
    // Gives null when the path finds no child, so callers that need the transform test the result
    // first.
    engine::Transform* at = root.transform().Find(section.value(key, std::string()));
    return at ? &at->gameObject() : nullptr;
}

void WireParkingLevel(const engine::Json& section, engine::GameObject& root) {
    auto& level = root.AddComponent<ParkingLevel>();
    level.levelNumber = section.value("levelNumber", 0);
    level.maxCrashesAllowed = section.value("maxCrashesAllowed", 1);
    level.difficulty = static_cast<ParkingLevel::Difficulty>(section.value("difficulty", 0));
    if (engine::GameObject* spawn = Child(root, section, "spawnTransform"))
        level.spawnTransform = &spawn->transform();
    for (const auto& path : section.value("parkingAreas", std::vector<std::string>())) {
        engine::Transform* area = root.transform().Find(path);
        if (!area) {
            // A missing bay is logged and skipped, so the bays after it move up one index in
            // parkingAreas.
            engine::Log::Error("LevelTemplates: " + root.name() + " has no bay " + path);
            continue;
        }
        level.parkingAreas.emplace_back(&area->gameObject());
    }
}

void WireDriftLevel(const engine::Json& section, engine::GameObject& root) {
    auto& level = root.AddComponent<DriftLevel>();
    level.levelNumber = section.value("levelNumber", 0);
    level.scoreGoal = section.value("scoreGoal", 10000);
    level.time = section.value("time", 60);
    if (engine::GameObject* spawn = Child(root, section, "spawnTransform"))
        level.spawnTransform = &spawn->transform();
    level.finishPoint = Child(root, section, "finishPoint");
}

void RegisterLevel(const std::string& path, const char* sectionName, Wiring wire) {
    // The holder is shared by all copies of the builder, so the model template is created on the
    // first build and reused for later ones.
    auto model = std::make_shared<std::unique_ptr<ModelTemplate>>();
    engine::Templates::Register(
        path, [path, model, sectionName, wire](engine::Scene& scene) -> engine::GameObject& {
            if (!*model) *model = std::make_unique<ModelTemplate>(path);
            engine::GameObject& root = (*model)->Build(scene);
            // Wiring looks up children by path, so it must follow Build. Without the section an
            // empty object is passed and the component still gets its defaults, such as a
            // scoreGoal of 10000.
            wire((*model)->data().value(sectionName, engine::Json::object()), root);
            return root;
        });
}

void RegisterFolder(const std::string& prefix, const char* sectionName, Wiring wire) {
    // Numbering starts at 1 and the first gap ends the search: with levels 1, 2 and 4 present,
    // only 1 and 2 are registered.
    for (int n = 1;; ++n) {
        const std::string path = prefix + std::to_string(n);
        if (!engine::Resources::Exists(path)) break;
        RegisterLevel(path, sectionName, wire);
    }
}

}  // namespace

void LevelTemplates::Register() {
    RegisterFolder("ParkingLevels/Level_", "parkingLevel", WireParkingLevel);
    RegisterFolder("DriftLevels/Drift_Level_", "driftLevel", WireDriftLevel);
    EventLevelTemplates::Register();
}
