#include "SystemsAndManagers/DailySystemsHooks.h"

#include "Core/Initializer.h"
#include "SystemsAndManagers/SaveSystem/LoginInfo.h"
#include "SystemsAndManagers/SaveSystem/PlayerData.h"
#include "SystemsAndManagers/SaveSystem/SaveSystem.h"
#include "SystemsAndManagers/SaveSystem/SaveSystemExtensions.h"
#include "engine/core/StaticResets.h"

namespace {
const bool registered = [] {
    DailySystemsHooks::Reset();
    engine::StaticResets::Add("DailySystemsHooks", [] { DailySystemsHooks::Reset(); });
    return true;
}();
}  // namespace

bool DailySystemsHooks::CanWritePlayerState() {
    return Initializer::Initialized && SaveSystem::Exists() && Logined() && HasLoginMethod();
}

void DailySystemsHooks::Reset() {
    // The game's own answers; tests replace single hooks.
    logined = [] {
        SaveSystem* save = SaveSystem::Instance();
        return save && save->logined.load();
    };
    loginMethod = [] {
        SaveSystem* save = SaveSystem::Instance();
        return save && save->loginInfo ? static_cast<int>(save->loginInfo->loginMethod) : 0;
    };
    asyncSave = [] { SaveSystem::AsyncSave(); };
    asyncSaveLocal = [] { SaveSystem::AsyncSaveLocal({}, false); };
    unlockCar = [](const std::string& carId) {
        if (auto data = SaveSystem::PlayerData()) SaveSystemExtensions::UnlockCar(data->Cars(), carId);
    };
    isTutorialActive = nullptr;
}
