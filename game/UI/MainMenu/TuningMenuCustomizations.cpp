/*
 * Enables the spoiler button for cars that support one; without car info the notice is shown
 * instead.
 */
#include "UI/MainMenu/TuningMenuCustomizations.h"

#include "Car/CarInfo.h"

void TuningMenuCustomizations::OnMenuShow() {
    TuningMenuBase::OnMenuShow();
    const CarInfo* info = Info();
    const bool supported = info && info->supportSpoiler;
    if (spoilersButton) spoilersButton->SetInteractable(supported);
    if (notAvailableText) notAvailableText->SetEnabled(!supported);
}
