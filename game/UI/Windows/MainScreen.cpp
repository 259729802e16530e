#include "UI/Windows/MainScreen.h"

#include "Sound/SFXManager.h"
#include "UI/Windows/SettingsScreen.h"

void MainScreen::OnClickSettingsButton() {
    if (auto* sfx = SFXManager::Instance()) sfx->Play(ClipType::Forward);
    SettingsScreen::Instance()->Open();
}
