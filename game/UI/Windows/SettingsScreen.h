#pragma once
#include <functional>

#include "SystemsAndManagers/SettingsPreferences.h"
#include "UI/Windows/ScreenFadeAnimation.h"
#include "engine/core/Event.h"
#include "engine/ui/Toggle.h"

// The settings window of the main menu and of the map scenes: every choice is stored at once in the
// player's settings and announced through the event of that setting.
class SettingsScreen : public ScreenFadeAnimation<SettingsScreen> {
public:
    using ChangeControlsDelegate = engine::Event<SettingsPreferences::Control>;
    using ChangeGasPedalTypeDelegate = engine::Event<SettingsPreferences::GasPedal>;
    using ChangeDriftModeDelegate = engine::Event<bool>;
    using ChangeABSDelegate = engine::Event<bool>;
    using ChangeESPDelegate = engine::Event<bool>;
    using ChangeTCSDelegate = engine::Event<bool>;
    using ChangeSteeringHelperDelegate = engine::Event<bool>;
    using ChangeGraphicSettingsDelegate = engine::Event<SettingsPreferences::GraphicsSettings>;
    using ChangeFps = engine::Event<int>;
    using ChangeResolutionDelegate = engine::Event<SettingsPreferences::Resolution>;
    using ChangeSpeedUnitDelegate = engine::Event<SettingsPreferences::SpeedUnit>;
    using ChangeTrafficDelegate = engine::Event<bool>;
    using ChangeSoundState = engine::Event<>;
    using ChangeMusicState = engine::Event<>;

    // Controls tab.
    engine::Ref<engine::ui::Toggle> driftToggle;
    engine::Ref<engine::ui::Toggle> ABSToggle;
    engine::Ref<engine::ui::Toggle> ESPToggle;
    engine::Ref<engine::ui::Toggle> TCSToggle;
    engine::Ref<engine::ui::Toggle> steeringHelperToggle;
    // Gameplay tab.
    engine::Ref<engine::ui::Toggle> trafficToggle;

    bool isSubscriedToSettingsApplier = false;

    // The scene's settings screen, or none when the scene has no screen manager listing one.
    static SettingsScreen* InstanceOrNone();

    ChangeControlsDelegate onChangeControls;
    ChangeGasPedalTypeDelegate onChangeGasPedalType;
    ChangeDriftModeDelegate onChangeDriftMode;
    ChangeABSDelegate onChangeABS;
    ChangeESPDelegate onChangeESP;
    ChangeTCSDelegate onChangeTCS;
    ChangeSteeringHelperDelegate onChangeSteeringHelper;
    ChangeGraphicSettingsDelegate onChangeGraphicSettings;
    ChangeFps onChangeFps;
    ChangeResolutionDelegate onChangeResolution;
    ChangeSpeedUnitDelegate onChangeSpeedUnit;
    ChangeTrafficDelegate onChangeTraffic;
    ChangeSoundState onChangeSoundState;
    ChangeMusicState onChangeMusicState;

    // 2 is tilting, 1 arrows, anything else the steering wheel.
    void ChangeControl(int index);
    // 1 is the normal pedal, anything else the gradual one.
    void ChangeGasPedal(int index);
    // Also lets the player switch ABS, ESP and TCS only while drift mode is off.
    void ChangeDriftMode(bool value);
    void ChangeABS(bool value);
    void ChangeESP(bool value);
    void ChangeTCS(bool value);
    void ChangeSteeringHelper(bool value);
    // 0 to 3 are the presets from Ultra to Low; anything else is Medium.
    void ChangeGraphics(int index);
    void ChangeFPS(int fps);
    // 0 is Low, 2 Max, anything else Medium.
    void ChangeResolution(int index);
    // 1 is miles per hour, anything else kilometres per hour; announced only in a map scene.
    void ChangeSpeedUnit(int index);
    void ChangeTrafficOn(bool value);
    // Announced only when the value changes.
    void ChangeSoundOn(bool value);
    void ChangeMusicOn(bool value);

    // The map scene's rules once the player's car is in place: which games may have traffic, and
    // the drift game's fixed handling.
    void SetTrafficCases(const std::function<void()>& callback);
    void SetSpecialCase();

    void Start() override;
    void OnDestroy() override;
};
