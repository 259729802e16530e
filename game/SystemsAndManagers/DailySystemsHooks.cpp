#include "SystemsAndManagers/DailySystemsHooks.h"

#include "Core/Initializer.h"
#include "SystemsAndManagers/SaveSystem/SaveSystem.h"
#include "engine/core/StaticResets.h"

namespace {
const bool registered = [] {
    engine::StaticResets::Add("DailySystemsHooks", [] { DailySystemsHooks::Reset(); });
    return true;
}();
}  // namespace

bool DailySystemsHooks::CanWritePlayerState() {
    return Initializer::Initialized && SaveSystem::Exists() && Logined() && HasLoginMethod();
}

void DailySystemsHooks::Reset() {
    logined = nullptr;
    loginMethod = nullptr;
    asyncSave = nullptr;
    asyncSaveLocal = nullptr;
    unlockCar = nullptr;
    isTutorialActive = nullptr;
}
