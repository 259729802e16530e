#pragma once
#include "Utilities/SingletonComponent.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"

// The on-screen driving controls of a map scene. Of its two gas controls only the one of the
// player's saved gas-pedal kind is shown.
class MobileDriveButtons : public SingletonComponent<MobileDriveButtons> {
public:
    // The gas pedal pressed all the way or not at all.
    engine::Ref<engine::ui::Button> normalGasPedalButton;
    // The gas pedal pushed as far as the player likes.
    engine::Ref<engine::ui::Slider> gradualGasPedalSlider;

    // Hides both gas controls, then shows the one of the saved kind.
    void ChooseGasPedal();
};
