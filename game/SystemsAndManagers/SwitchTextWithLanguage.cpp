/*
 * Looks up the text for one key and writes it to the object's text element, once at start and
 * again after each language change.
 */
#include "SystemsAndManagers/SwitchTextWithLanguage.h"

#include "SystemsAndManagers/LanguageManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/kits/TextCase.h"

void SwitchTextWithLanguage::Start() {
    // Registered under this object as the key, so OnDestroy can remove it and no language change
    // calls a destroyed component.
    LanguageManager::OnChangedLanguage.Add(this, [this] { OnChangedLanguage(); });
    languageManager = LanguageManager::Instance();
    text = GetComponent<engine::ui::Text>();
    // The world text is looked up only when there is no interface text, so at most one of the two
    // is written.
    if (!text) textMesh = GetComponent<engine::TextMesh>();
    UpdateText();
}

void SwitchTextWithLanguage::OnDestroy() {
    LanguageManager::OnChangedLanguage.Remove(this);
}

void SwitchTextWithLanguage::OnChangedLanguage() {
    UpdateText();
}

void SwitchTextWithLanguage::UpdateText() {
    if (id.empty()) {
        engine::Log::Error("Empty ID! Object name: " + name());
        return;
    }
    // The manager is fetched once, in Start. If there was none then, later updates leave the text
    // unchanged.
    if (!languageManager) return;
    std::string value = languageManager->GetValue(id, languageManager->selectedLanguage, params);
    // Capitals follow the game's en-US rules whatever the language ("i" becomes "I").
    if (isAllUppercase) value = engine::kits::TextCase::ToUpper(value, "en_US");
    if (text)
        text->SetText(value);
    else if (textMesh)
        textMesh->SetText(value);
}
