#include "SystemsAndManagers/GameModeManager.h"

#include "SystemsAndManagers/SaveSystem/ResetForLoginClassContainer.h"

void GameModeManager::RegisterForLogin() {
    ResetForLoginClassContainer::Add(this, this);
}
