#include "UI/Windows/RamadanPopup.h"

#include "Sound/SFXManager.h"

void RamadanPopup::OnClickCloseButton() {
    if (auto* sfx = SFXManager::Instance()) sfx->Play(ClipType::Forward);
    ClosePopup();
}
