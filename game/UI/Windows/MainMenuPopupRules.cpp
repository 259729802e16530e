/*
 * Answers the popups' questions from the save data, the preferences and the remote configuration.
 * Missing save data reads as no login and no finished tutorial, so the answer is then false.
 */
#include "UI/Windows/MainMenuPopupRules.h"

#include "SystemsAndManagers/RemoteConfigManager.h"
#include "SystemsAndManagers/SaveSystem/PlayerData.h"
#include "SystemsAndManagers/SaveSystem/SaveSystem.h"
#include "engine/platform/Prefs.h"

namespace MainMenuPopupRules {

bool LoginRecorded() {
    SaveSystem* save = SaveSystem::Instance();
    return save && save->loginInfo && save->loginInfo->loginMethod != LoginInfo::LoginMethod::None;
}

bool TutorialCompleted() {
    auto record = SaveSystem::PlayerData();
    return record && record->TutorialData()->TutorialCompleted();
}

bool Marked(const std::string& key) {
    return engine::Prefs::GetInt(key, 0) == 1;
}

void Mark(const std::string& key) {
    engine::Prefs::SetInt(key, 1);
    engine::Prefs::Save();
}

bool RemoteConfigReady(const engine::Object& owner, std::function<void()> retry) {
    RemoteConfigManager* config = RemoteConfigManager::Instance();
    if (!config) return false;
    if (config->isLoaded) return true;
    // The owner's address is the listener's key, which is how StopWaiting finds it again from the
    // same object. An owner that goes away while still waiting must call StopWaiting first, or
    // retry would run without it.
    const engine::Object* key = &owner;
    config->OnRemoteConfigLoaded.Add(key, [key, retry = std::move(retry)] {
        if (RemoteConfigManager* loaded = RemoteConfigManager::Instance())
            loaded->OnRemoteConfigLoaded.Remove(key);
        retry();
    });
    return false;
}

void StopWaiting(const engine::Object& owner) {
    if (RemoteConfigManager* config = RemoteConfigManager::Instance())
        config->OnRemoteConfigLoaded.Remove(&owner);
}

}  // namespace MainMenuPopupRules
