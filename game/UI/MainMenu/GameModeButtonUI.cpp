/*
 * Replaces the base class's "LVL " marker with a translated sentence, or with the bare number when
 * there is no LanguageManager.
 */
#include "UI/MainMenu/GameModeButtonUI.h"

#include "SystemsAndManagers/LanguageManager.h"

std::string GameModeButtonUI::NecessaryLevelLabel(int level) const {
    auto* language = LanguageManager::Instance();
    return language ? language->GetValue("unlockedAtLevelX", {std::to_string(level)}) : std::to_string(level);
}
