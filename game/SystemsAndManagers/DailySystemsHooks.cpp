/*
 * Answers each question about login, saving and car unlocking through its hook when one is set,
 * and otherwise from the save system. The write check combines the start-up flag with these
 * answers, so a hook that replaces the login state or method also changes what the check returns.
 */
#include "SystemsAndManagers/DailySystemsHooks.h"

#include "Core/Initializer.h"
#include "SystemsAndManagers/SaveSystem/LoginInfo.h"
#include "SystemsAndManagers/SaveSystem/PlayerData.h"
#include "SystemsAndManagers/SaveSystem/SaveSystem.h"
#include "SystemsAndManagers/SaveSystem/SaveSystemExtensions.h"

bool DailySystemsHooks::CanWritePlayerState() {
    return Initializer::Initialized && SaveSystem::Exists() && Logined() && HasLoginMethod();
}

bool DailySystemsHooks::Logined() {
    return *logined ? (*logined)() : OwnLogined();
}
int DailySystemsHooks::LoginMethod() {
    return *loginMethod ? (*loginMethod)() : OwnLoginMethod();
}
void DailySystemsHooks::AsyncSave() {
    if (*asyncSave)
        (*asyncSave)();
    else
        SaveSystem::AsyncSave();
}
void DailySystemsHooks::AsyncSaveLocal() {
    if (*asyncSaveLocal)
        (*asyncSaveLocal)();
    else
        SaveSystem::AsyncSaveLocal({}, false);
}
// With neither a hook nor player data the call does nothing.
void DailySystemsHooks::UnlockCar(const std::string& carId) {
    if (*unlockCar)
        (*unlockCar)(carId);
    else if (auto data = SaveSystem::PlayerData())
        SaveSystemExtensions::UnlockCar(data->Cars(), carId);
}
bool DailySystemsHooks::OwnLogined() {
    SaveSystem* save = SaveSystem::Instance();
    return save && save->logined.load();
}
// Without a save system or a login record this gives 0, which HasLoginMethod reads as no login
// method.
int DailySystemsHooks::OwnLoginMethod() {
    SaveSystem* save = SaveSystem::Instance();
    return save && save->loginInfo ? static_cast<int>(save->loginInfo->loginMethod) : 0;
}
bool DailySystemsHooks::IsTutorialActive() {
    return *isTutorialActive && (*isTutorialActive)();
}
