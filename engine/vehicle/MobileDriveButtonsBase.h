#pragma once
// The on-screen drive controls: gas (a button pressed all the way, or a gradual control pushed as
// far as the player likes; the gas is the sum of the two, and a game shows one of them), brake,
// steering, handbrake, boost and the gear lever. The scene's active player vehicle reads their
// values every frame. One instance per scene: a second set registers nowhere and drives nothing.
// Every control is optional; a control that is hidden (not active) gives nothing.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/vehicle/VehicleControllerBase.h"

namespace engine {

class VehicleSceneManager;

class MobileDriveButtonsBase : public Component {
public:
    // The gas pedal pressed all the way or not at all.
    Ref<ui::Button> normalGasPedalButton;
    // The gas pedal pushed as far as the player likes (0..1).
    Ref<ui::Slider> gradualGasPedalSlider;
    Ref<ui::Button> brakeButton;
    // Touch-screen steering.
    Ref<ui::Button> leftButton, rightButton;
    // Steering wheel or joystick steering (-1..1), used in those steering modes.
    Ref<ui::Slider> steeringWheel;
    Ref<ui::Button> handbrakeButton;
    Ref<ui::Button> boostButton;
    // The gear lever (0..1): drive below the middle band, neutral in it (0.45..0.55), reverse above.
    Ref<ui::Slider> gearLever;
    // What shows and hides the controls; the component's own object when not set.
    Ref<GameObject> panel;
    // The phone's tilt (-1..1), the steering in gyro mode; set by the platform's tilt input.
    float tilt = 0;

    static constexpr float kNeutralLow = 0.45f;
    static constexpr float kNeutralHigh = 0.55f;

    // Input values of the controls now.
    float gasInput() const;
    float brakeInput() const;
    float steerInput() const;
    float handbrakeInput() const;
    float boostInput() const;
    VehicleInputs::Lever lever() const;
    VehicleInputs Inputs() const;

    bool shown() const;
    void SetShown(bool value);

    // Whether these are the scene's drive controls (the one instance).
    bool isRegistered() const;

    // Shows the steering controls of the steering mode the settings choose (the touch buttons, or
    // the steering wheel or joystick; none for tilt) and hides the others. The controls do so when
    // they start and whenever the setting changes.
    void ApplySteeringMode();

    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Ref<VehicleSceneManager> manager_;
    bool started_ = false;
    VehicleSettings::MobileController appliedMode_ = VehicleSettings::MobileController::TouchScreen;
};

}  // namespace engine
