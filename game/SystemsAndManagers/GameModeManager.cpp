#include "SystemsAndManagers/GameModeManager.h"

#include "SystemsAndManagers/LanguageManager.h"
#include "SystemsAndManagers/SaveSystem/ResetForLoginClassContainer.h"

void GameModeManager::RegisterForLogin() {
    ResetForLoginClassContainer::Add(this, this);
}

std::optional<std::string> GameModeManager::GetModeString() const {
    const char* key = nullptr;
    switch (gameMode) {
        case GameMode::PARKING:
            key = "parking";
            break;
        case GameMode::DRIFT:
            key = "drift";
            break;
        case GameMode::FREEDRIVE:
            key = "freeRide";
            break;
        case GameMode::MULTIPLAYER:
            key = "multiplayer";
            break;
        case GameMode::TESTDRIVE:
            key = "testDrive";
            break;
    }
    if (!key) return std::nullopt;
    LanguageManager* language = LanguageManager::Instance();
    return language ? language->GetValue(key) : std::string("NAN");
}
