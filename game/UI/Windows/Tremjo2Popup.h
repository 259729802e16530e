#pragma once
#include <string>

#include "UI/Windows/PopupBase.h"

// The main menu's one-time advertisement of the sequel, with a link to its store page.
class Tremjo2Popup : public PopupBase<Tremjo2Popup> {
public:
    static constexpr const char* PreferencesKey = "ShowTremjo2Popup";

    // The sequel's store page (the setting "sequelStorePage").
    std::string storePage;

    // The popup was opened once.
    static bool ShowedBefore();
    // Opens the popup (and marks it) once the tutorial is done, when the remote configuration
    // manager is there.
    void ShowIfItsTime();
    // Opens the store page and closes.
    void OnClickOpenButton();
    void OnClickCloseButton();

    void Start() override;
};
