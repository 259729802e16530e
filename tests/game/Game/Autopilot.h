#pragma once
// A scripted driver that plays with the map scene's on-screen drive controls as a player's fingers
// would: it holds the gas, brake, handbrake and steering buttons (or turns the steering wheel when
// the player drives with one) and moves the gear lever.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Car/CarBehaviour.h"
#include "Car/VehicleController.h"
#include "UI/Game/ControllerButtons.h"
#include "UI/Game/MobileDriveButtons.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"

class Autopilot {
public:
    // A driver who finds the engine off starts it first with the driving buttons' engine button
    // and puts the lever in drive.
    Autopilot(MobileDriveButtons& controls, CarBehaviour& car) : controls_(controls), car_(car) {
        ControllerButtons* buttons = ControllerButtons::Instance();
        if (controller().engineRunning || !buttons || !buttons->startKillEngineButton) return;
        buttons->startKillEngineButton->gameObject().GetComponent<engine::ui::Button>()->Click();
        // A car whose engine was off stands in neutral: the lever goes to drive.
        Lever(0.5f);
        Lever(0);
    }
    ~Autopilot() { Release(); }

    VehicleController& controller() { return *car_.CarController(); }
    float speed() { return controller().speed; }

    // The target's place in the car's frame: metres ahead and to the right.
    void Relative(engine::Vector3 target, float& ahead, float& right) const {
        const engine::Transform& t = car_.transform();
        const engine::Vector3 d = target - t.position();
        ahead = engine::Vector3::Dot(d, t.forward());
        right = engine::Vector3::Dot(d, t.right());
    }

    // Steers towards the target: -1 full left .. 1 full right.
    void SteerTowards(engine::Vector3 target, float gain = 2.5f) {
        float ahead = 0, right = 0;
        Relative(target, ahead, right);
        Steer(std::clamp(std::atan2(right, std::max(ahead, 0.1f)) * gain, -1.0f, 1.0f));
    }

    void Steer(float amount) {
        if (controls_.steeringWheel && controls_.steeringWheel->gameObject().activeInHierarchy()) {
            controls_.steeringWheel->SetValue(amount);
            return;
        }
        Hold(controls_.rightButton.get(), amount > 0.15f);
        Hold(controls_.leftButton.get(), amount < -0.15f);
    }

    // Holds the gas or the brake to come to `target` km/h.
    void KeepSpeed(float target) {
        const float now = speed();
        Gas(now < target - 1.5f);
        Brake(now > target + 3.0f);
    }
    // The gas pedal of the player's kind: the button, or the gradual pedal pushed all the way.
    void Gas(bool on) {
        auto& slider = controls_.gradualGasPedalSlider;
        if (slider && slider->gameObject().activeInHierarchy())
            slider->SetValue(on ? 1.0f : 0.0f);
        else
            Hold(controls_.normalGasPedalButton.get(), on);
    }
    void Brake(bool on) { Hold(controls_.brakeButton.get(), on); }
    void Handbrake(bool on) { Hold(controls_.handbrakeButton.get(), on); }
    // 0 drive, 0.5 neutral, 1 reverse.
    void Lever(float value) {
        if (controls_.gearLever) controls_.gearLever->SetValue(value);
    }

    void Release() {
        for (engine::ui::Button* b :
             {controls_.normalGasPedalButton.get(), controls_.brakeButton.get(), controls_.leftButton.get(),
              controls_.rightButton.get(), controls_.handbrakeButton.get()})
            Hold(b, false);
        if (controls_.steeringWheel) controls_.steeringWheel->SetValue(0);
        if (controls_.gradualGasPedalSlider) controls_.gradualGasPedalSlider->SetValue(0);
    }

private:
    static void Hold(engine::ui::Button* button, bool down) {
        if (!button) return;
        if (down && !button->isPressed() && !button->PointerDown())
            ADD_FAILURE() << button->gameObject().name() << " cannot be pressed";
        if (!down && button->isPressed()) button->PointerUp();
    }

    MobileDriveButtons& controls_;
    CarBehaviour& car_;
};
