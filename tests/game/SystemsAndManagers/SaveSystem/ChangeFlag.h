#pragma once
#include <utility>

#include "SystemsAndManagers/SaveSystem/SaveSystem.h"

// Whether running f raised the player record's change flag (lowered first).
template <typename F>
bool RaisesFlag(F&& f) {
    SaveSystem::anyUpdateForServer = false;
    std::forward<F>(f)();
    return SaveSystem::anyUpdateForServer;
}
