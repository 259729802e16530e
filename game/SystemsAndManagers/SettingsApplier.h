#pragma once
#include "SystemsAndManagers/SettingsPreferences.h"
#include "Utilities/SingletonComponent.h"

class SettingsScreen;

// Turns the player's saved settings into the running game's state: driving controls, graphics,
// camera distance, traffic, resolution, frame rate, handling, driving assists and the global volume.
// Applies everything when it starts and whenever a settings screen subscribes, then follows the
// screen's change events.
class SettingsApplier : public SingletonComponent<SettingsApplier> {
public:
    int maxCameraDistance_Ultra = 150;
    int maxCameraDistance_High = 140;
    int maxCameraDistance_Medium = 130;
    int maxCameraDistance_Low = 110;
    int trafficAmount_Ultra = 35;
    int trafficAmount_High = 30;
    int trafficAmount_Medium = 20;
    int trafficAmount_Low = 10;

    // Follows every change event of the screen, then applies all saved settings.
    void Subscribe(SettingsScreen& settingsScreen);
    void Unsubscribe(SettingsScreen& settingsScreen);
    // The local player's car is in place: its assists, handling and the game's traffic rules.
    void OnLocalVehicleSpawned();

    void OnChangeControls(SettingsPreferences::Control controlType);
    void OnChangeGraphicSettings(SettingsPreferences::GraphicsSettings graphicsSettings);
    void OnChangeResolution(SettingsPreferences::Resolution resolution);
    // Shows the gas control of the saved kind; the argument is not read.
    void OnChangeGasPedal(SettingsPreferences::GasPedal gasPedal);
    void OnChangeDriftMode(bool driftModeOn);
    void OnChangeSpeedUnit(SettingsPreferences::SpeedUnit speedUnit);
    void OnChangeTraffic(bool trafficOn);
    void OnChangeFps(int fps);
    void OnChangeABS(bool isOn);
    void OnChangeESP(bool isOn);
    void OnChangeTCS(bool isOn);
    void OnChangeSteeringHelper(bool isOn);
    void CheckGeneralAudio();

    void Start() override;

private:
    void ApplyAllSavedSettings();
};
