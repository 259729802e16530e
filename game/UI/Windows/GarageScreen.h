#pragma once
#include "UI/Windows/ScreenBase.h"
#include "engine/core/Event.h"

// The garage: the player's cars, buying, selecting and test-driving them.
class GarageScreen : public ScreenBase<GarageScreen> {
public:
    // Raised by UpdateGarageUI; the garage's panels redraw themselves for the shown car here.
    engine::Event<> onUpdateGarageUI;

    // Refreshes the screen for the car it shows.
    void UpdateGarageUI();
};
