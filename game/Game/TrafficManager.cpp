/*
 * Switches a map's traffic root off and on, acting only when its active state in the hierarchy
 * differs from the one asked for. A missing root is logged with the scene type, game mode and map
 * when closing, but passed over silently when opening.
 */
#include "Game/TrafficManager.h"

#include <string>

#include "Core/SceneDeterminer.h"
#include "SystemsAndManagers/GameModeManager.h"
#include "engine/core/Log.h"

namespace {
template <typename E>
std::string NameOf(E value) {
    // A value without a name is printed as its number.
    auto name = EnumName(value);
    return name ? std::string(*name) : std::to_string(static_cast<int>(value));
}
}  // namespace

void TrafficManager::CloseTrafficSystem() {
    if (!content) {
        auto* modes = GameModeManager::Instance();
        engine::Log::Error("TrafficManager.content=null : " + SceneTypeName(SceneDeterminer::SceneType()) +
                           " : " + (modes ? NameOf(modes->gameMode) : std::string()) + " : " +
                           (modes ? NameOf(modes->map) : std::string()));
    }
    if (content && content->activeInHierarchy()) content->SetActive(false);
}

void TrafficManager::OpenTrafficSystem() {
    if (content && !content->activeInHierarchy()) content->SetActive(true);
}
