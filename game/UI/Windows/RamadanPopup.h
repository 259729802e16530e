#pragma once
#include "UI/Windows/PopupBase.h"

// The seasonal announcement of the main menu, shown once while its remote switch is on and the
// Easter prize is no longer waiting; while it is in the scene and the season is on, daily rewards
// are doubled.
class RamadanPopup : public PopupBase<RamadanPopup> {
public:
    static constexpr const char* PreferencesKey = "ShowRamadanPopup";

    // The season is off, or the popup was opened once.
    static bool ShowedBefore();
    // Opens the popup (and marks it) when its time has come; waits for the remote configuration.
    void ShowIfItsTime();
    // Bound to the popup's close button.
    void OnClickCloseButton();

    void Start() override;
    void OnDestroy() override;
};
