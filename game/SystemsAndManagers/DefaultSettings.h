#pragma once
#include "SystemsAndManagers/SettingsPreferences.h"
#include "Utilities/SingletonComponent.h"

// Writes what a player starts with into the player record the first time a player with a login
// reaches the game, and the debug settings' test values at every call while their test mode is on.
class DefaultSettings : public SingletonComponent<DefaultSettings> {
public:
    SettingsPreferences::Control defaultControl = SettingsPreferences::Control::SteeringWheel;
    SettingsPreferences::SpeedUnit defaultSpeedUnit = SettingsPreferences::SpeedUnit::KMH;
    SettingsPreferences::GasPedal defaultGasPedal = SettingsPreferences::GasPedal::Gradual;
    bool defaultABS = true;
    bool defaultESP = true;
    bool defaultTCS = true;
    bool defaultSteeringHelper = true;
    int defaultFPS = 60;
    SettingsPreferences::Music defaultMusic = SettingsPreferences::Music::On;
    SettingsPreferences::Sound defaultSound = SettingsPreferences::Sound::On;

    // The experience that player level 1 needs.
    static constexpr int defaultNextLevelExp = 100;

    // Read anew at every use, so a remote value already in place counts.
    int DefaultCash() const;
    int DefaultGold() const;
    bool TestMode() const;

    void Awake() override;

    // Does nothing before start-up has run or without a player who logged in.
    void SetPlayerDefaultData();
    // Stores the graphics preset that the device's processors and memory vote for.
    void SetOptimalGraphicsSettings();
    // Nothing to open in the game.
    void OpenDebugSettings() {}
};
