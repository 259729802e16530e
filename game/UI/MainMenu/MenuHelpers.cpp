/*
 * Forwards texts, sounds and mission counts to managers looked up at each call; a sound or count
 * without its manager is dropped.
 */
#include "UI/MainMenu/MenuHelpers.h"

#include "Sound/SFXManager.h"
#include "SystemsAndManagers/DialogSystem.h"
#include "SystemsAndManagers/LanguageManager.h"

namespace MenuHelpers {

std::string Localized(const std::string& key) {
    auto* language = LanguageManager::Instance();
    return language ? language->GetValue(key) : "NAN";
}

void Play(ClipType clip) {
    if (auto* sfx = SFXManager::Instance()) sfx->Play(clip);
}

void Notify(const std::string& key) {
    // The lookup happens here, so callers pass a key and not finished text.
    DialogSystem::Notify(Localized(key));
}

void CountMission(DailyMissionsManager::MissionType mission, int value) {
    if (auto* missions = DailyMissionsManager::Instance()) missions->AddValue(mission, value);
}

}  // namespace MenuHelpers
