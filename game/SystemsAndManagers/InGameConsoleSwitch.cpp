#include "SystemsAndManagers/InGameConsoleSwitch.h"

#include "SystemsAndManagers/DebugSettings.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/kits/DebugConsole.h"

namespace {
// The key the switch's handler is registered under in the scene-loaded notifications.
const int kOwner = 0;
}  // namespace

void InGameConsoleSwitch::Initialize() {
    engine::SceneManager::sceneLoaded.Remove(&kOwner);
    if (!DebugSettings::InGameConsole()) engine::SceneManager::sceneLoaded.Add(&kOwner, &OnSceneLoaded);
}

void InGameConsoleSwitch::OnSceneLoaded(engine::Scene& /*scene*/, engine::LoadSceneMode /*mode*/) {
    if (auto* console = engine::FindObjectOfType<engine::DebugConsole>(true))
        engine::Destroy(&console->gameObject());
}
