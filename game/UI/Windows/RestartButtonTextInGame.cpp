/*
 * Fills the caption from the language manager by game mode, once at the start and again on each
 * language change.
 */
#include "UI/Windows/RestartButtonTextInGame.h"

#include "SystemsAndManagers/GameModeManager.h"
#include "SystemsAndManagers/LanguageManager.h"
#include "engine/core/GameObject.h"

void RestartButtonTextInGame::SetText() {
    if (!text) return;
    GameModeManager* modes = GameModeManager::Instance();
    const bool multiplayer = modes && modes->gameMode == GameModeManager::GameMode::MULTIPLAYER;
    const char* key = multiplayer ? "restartMultiplayer" : "restart";
    LanguageManager* language = LanguageManager::Instance();
    // Without a language manager the key itself is shown.
    text->SetText(language ? language->GetValue(key) : key);
}

void RestartButtonTextInGame::Start() {
    if (!text) text = gameObject().GetComponent<engine::ui::Text>();
    SetText();
    // The listener captures a raw this, so OnDestroy must remove it, or a later language change
    // would call into a destroyed component.
    LanguageManager::OnChangedLanguage.Add(this, [this] { SetText(); });
}

void RestartButtonTextInGame::OnDestroy() {
    LanguageManager::OnChangedLanguage.Remove(this);
}
