/*
 * Plays the back sound if possible, then opens the settings screen.
 */
#include "UI/Windows/CreditsScreen.h"

#include "Sound/SFXManager.h"
#include "UI/Windows/SettingsScreen.h"

void CreditsScreen::OnClickBackButton() {
    if (auto* sfx = SFXManager::Instance()) sfx->Play(ClipType::Back);
    SettingsScreen::Instance()->Open();
}
