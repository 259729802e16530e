#pragma once
#include "UI/Windows/PopupBase.h"

// Asks the player to rate the game: offered at every 11th main-menu start until the player rates
// or refuses. The starts are counted in the player's record.
class RateUsPopup : public PopupBase<RateUsPopup> {
public:
    static constexpr int StartsBetweenOffers = 11;

    // Counts this start, and opens the popup when it is the start after a multiple of 11 (the
    // seasonal popups no longer waiting).
    void ShowIfItsTime();
    // Never again; the game's store page.
    void OnClickRateButton();
    // Again at a later start.
    void OnClickLaterButton();
    // Never again.
    void OnClickNeverButton();

    void Start() override;
};
