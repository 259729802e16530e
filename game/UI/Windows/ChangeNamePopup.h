#pragma once
#include <string>

#include "UI/Windows/PopupBase.h"

// The popup in which the player changes the user name.
class ChangeNamePopup : public PopupBase<ChangeNamePopup> {
public:
    // "Player" followed by a random whole number from 1001 to 99999.
    static std::string GenerateUsername();
};
