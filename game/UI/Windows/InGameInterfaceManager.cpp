#include "UI/Windows/InGameInterfaceManager.h"

#include "Core/SceneDeterminer.h"

void InGameInterfaceManager::Start() {
    if (SceneDeterminer::SceneType() == SceneType::Game) CloseAllInterface();
}

void InGameInterfaceManager::ChangeInterface(WindowBase* toInterface) {
    for (const auto& window : interfaces)
        if (window) window->ShowContent(window.get() == toInterface);
}

void InGameInterfaceManager::CloseAllInterface() {
    for (const auto& window : interfaces)
        if (window) window->ShowContent(false);
}
