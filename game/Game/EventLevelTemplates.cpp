/*
 * Makes event levels available by counting their data assets from 1 until a number is missing.
 * Register ties each path to a builder that runs at instantiation, while LevelsOn reads the same
 * assets for ids and time limits. Both go through PathOf and the same kind list, so a level that
 * can be offered has the path its builder was registered under.
 */
#include "Game/EventLevelTemplates.h"

#include <memory>

#include "Car/ModelTemplate.h"
#include "Game/CheckpointComingTime.h"
#include "SystemsAndManagers/GameModeManager.h"
#include "SystemsAndManagers/InGameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Resources.h"
#include "engine/core/Templates.h"

namespace {
using Mode = EventLevel::EventMode;
// LevelsOn lists the kinds in this order, which differs from the order of the enum's values.
constexpr Mode kModes[] = {Mode::TimeEvent, Mode::ParkourEvent, Mode::CheckpointEvent};

const char* KindOf(Mode mode) {
    switch (mode) {
        case Mode::TimeEvent:
            return "TimeEvent";
        case Mode::ParkourEvent:
            return "ParkourEvent";
        case Mode::CheckpointEvent:
            return "CheckpointEvent";
    }
    return "";
}

std::string MapScene() {
    auto* modes = GameModeManager::Instance();
    return InGameManager::GetNextSceneName(
        static_cast<int>(modes ? modes->GetActiveMap() : GameModeManager::Map::CITY));
}

void RegisterLevel(const std::string& path, Mode mode) {
    // An empty slot shared by the copies of the builder: the model is loaded at the first build
    // and reused by later ones. The shared pointer also keeps the lambda copyable, which a
    // captured unique_ptr would not.
    auto model = std::make_shared<std::unique_ptr<ModelTemplate>>();
    engine::Templates::Register(path, [path, model, mode](engine::Scene& scene) -> engine::GameObject& {
        if (!*model) *model = std::make_unique<ModelTemplate>(path);
        const ModelTemplate& level = **model;
        const engine::Json roots = level.data().value("mapRoots", engine::Json::object());
        // Asked at build time, not at registration, so one template follows a change of map. A map
        // without its own entry in "mapRoots" gets the default build.
        const std::string map = MapScene();
        engine::GameObject& root =
            roots.contains(map) ? level.Build(scene, roots.at(map)) : level.Build(scene);
        // The level's second child holds the checkpoints; InGameEventManager reads them from the
        // same place and needs this component on them to add time.
        if (mode == Mode::CheckpointEvent && root.transform().childCount() > 1) {
            engine::Transform& checkpoints = *root.transform().GetChild(1);
            for (engine::Transform* checkpoint : checkpoints.children())
                checkpoint->gameObject().AddComponent<CheckpointComingTime>();
        }
        return root;
    });
}
}  // namespace

std::string EventLevelTemplates::PathOf(Mode mode, int levelNumber) {
    const std::string kind = KindOf(mode);
    const std::string folder = mode == Mode::TimeEvent      ? "Events/TimeEventLevels/"
                               : mode == Mode::ParkourEvent ? "Events/ParkourEventLevels/"
                                                            : "Events/CheckpointEventLEvels/";
    return folder + kind + "_" + std::to_string(levelNumber);
}

void EventLevelTemplates::Register() {
    for (Mode mode : kModes)
        for (int n = 1;; ++n) {
            const std::string path = PathOf(mode, n);
            // The first missing number ends the kind: with assets 1, 2 and 4, level 4 is not
            // registered.
            if (!engine::Resources::Exists(path)) break;
            RegisterLevel(path, mode);
        }
}

std::vector<EventLevel> EventLevelTemplates::LevelsOn(const std::string& mapScene) {
    std::vector<EventLevel> levels;
    for (Mode mode : kModes)
        for (int n = 1;; ++n) {
            auto data = engine::Resources::LoadJson(PathOf(mode, n));
            if (!data || !data->is_object()) break;
            EventLevel level;
            level.eventMode = mode;
            level.id = std::string(KindOf(mode)) + "_" + std::to_string(n);
            const engine::Json section = data->value("eventLevel", engine::Json::object());
            const engine::Json times = section.value("times", engine::Json::object());
            // A map without an entry gets a limit of 0.
            level.eventTime = times.value(mapScene, 0.0f);
            levels.push_back(level);
        }
    return levels;
}
