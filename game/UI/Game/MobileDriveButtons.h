#pragma once
#include "Utilities/SingletonComponent.h"
#include "engine/vehicle/MobileDriveButtonsBase.h"

// The on-screen driving controls of a map scene: the vehicle package's controls as a scene
// singleton. Of their two gas controls only the one of the player's saved gas-pedal kind is shown.
class MobileDriveButtons : public SingletonComponent<MobileDriveButtons, engine::MobileDriveButtonsBase> {
public:
    // Hides both gas controls, then shows the one of the saved kind.
    void ChooseGasPedal();

    // Nothing before the game's start-up has run.
    void Start() override;
};
