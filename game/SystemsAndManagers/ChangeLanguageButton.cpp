/*
 * Ties a button to LanguageManager: a click asks for nextLanguage, and the manager's change event
 * recolours the button. Awake binds the click, while the language event is followed only between
 * OnEnable and OnDisable.
 */
#include "SystemsAndManagers/ChangeLanguageButton.h"

#include "SystemsAndManagers/LanguageManager.h"
#include "engine/ui/Image.h"

engine::ui::Button* ChangeLanguageButton::Button() {
    if (!button) button = GetComponent<engine::ui::Button>();
    return button.get();
}

void ChangeLanguageButton::Awake() {
    if (auto* b = Button()) b->onClick.AddListener(this, [this] { OnClickLanguage(); });
}

void ChangeLanguageButton::OnEnable() {
    // Needed on every enabling, because a language change made while the button was disabled was
    // not heard.
    SetButtonColor();
    LanguageManager::OnChangedLanguage.Add(this, [this] { OnChangedLanguage(); });
}

void ChangeLanguageButton::OnDisable() {
    LanguageManager::OnChangedLanguage.Remove(this);
}

void ChangeLanguageButton::SetButtonColor() {
    auto* manager = LanguageManager::Instance();
    auto* b = Button();
    auto* image = b ? b->image() : nullptr;
    // Without a manager or an image the colour stays as it was.
    if (!manager || !image) return;
    image->SetColor(manager->selectedLanguage == nextLanguage ? activatedColor : inactivatedColor);
}

void ChangeLanguageButton::OnClickLanguage() {
    if (auto* manager = LanguageManager::Instance()) manager->ChangeLanguage(nextLanguage);
    SetButtonColor();
}

void ChangeLanguageButton::OnChangedLanguage() {
    SetButtonColor();
}
