#include "SystemsAndManagers/InGameConsoleSwitch.h"

#include "SystemsAndManagers/DebugSettings.h"
#include "engine/core/RuntimeLocal.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/kits/DebugConsole.h"

namespace {
// What the switch's handler is registered under in the scene-loaded notifications, for the run.
const engine::RuntimeLocal<engine::Object> owner;
}  // namespace

void InGameConsoleSwitch::Initialize() {
    engine::SceneManager::sceneLoaded.Remove(*owner);
    if (!DebugSettings::InGameConsole()) engine::SceneManager::sceneLoaded.Add(*owner, &OnSceneLoaded);
}

void InGameConsoleSwitch::OnSceneLoaded(engine::Scene& /*scene*/, engine::LoadSceneMode /*mode*/) {
    if (auto* console = engine::FindObjectOfType<engine::DebugConsole>(true))
        engine::Destroy(&console->gameObject());
}
