#pragma once
#include "UI/Windows/ScreenBase.h"
#include "engine/core/Event.h"

// The garage: the player's cars, buying, selecting and test-driving them.
class GarageScreen : public ScreenBase<GarageScreen> {
public:
    enum class TuningMenuType : int {
        Customizations = 0,  // the category menu
        BodyPaint = 1,
        GlassPaint = 2,
        NeonPaint = 3,
        DecalPaint = 4,
        Wheels = 5,
        Suspensions = 6,
        Spoilers = 7,
        Engine = 8,
        Gearbox = 9,
        Brakes = 10,
        TurboAndExhaust = 11,
        Drivetrain = 12,
    };

    // The open tuning sub-menu; Customizations while none is open.
    TuningMenuType currentTuningMenu = TuningMenuType::Customizations;

    // Raised by UpdateGarageUI; the garage's panels redraw themselves for the shown car here.
    engine::Event<> onUpdateGarageUI;

    // Refreshes the screen for the car it shows.
    void UpdateGarageUI();
};
