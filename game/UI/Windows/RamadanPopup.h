#pragma once
#include "UI/Windows/PopupBase.h"

// The seasonal popup of the main menu; while it is in the scene and the season is on, daily
// rewards are doubled.
class RamadanPopup : public PopupBase<RamadanPopup> {
public:
    // Bound to the popup's close button.
    void OnClickCloseButton();
};
