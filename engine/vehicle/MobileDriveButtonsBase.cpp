/*
 * Turns the on-screen controls into the VehicleInputs a vehicle drives with. Inputs() gathers the
 * single readings, or leaves the defaults when the whole set is hidden. Enabling offers the set to
 * the scene manager and destroying withdraws it, while Start() and Update() keep the visible
 * steering controls in step with the settings.
 */
#include "engine/vehicle/MobileDriveButtonsBase.h"

#include <algorithm>

#include "engine/vehicle/VehicleSceneManager.h"

namespace engine {
namespace {
// isPressed() is false on an inactive button, so one hidden while held stops giving input.
float Held(const Ref<ui::Button>& button) {
    return button && button->isPressed() ? 1.0f : 0.0f;
}
// A slider keeps its value while hidden, so its readers check this first.
bool Shown(const Component& c) {
    return c.gameObject().activeInHierarchy();
}
}  // namespace

float MobileDriveButtonsBase::gasInput() const {
    float gas = Held(normalGasPedalButton);
    if (gradualGasPedalSlider && Shown(*gradualGasPedalSlider))
        gas += gradualGasPedalSlider->normalizedValue();
    // A held button and a slider at 0.4 sum to 1.4, which is cut to 1.
    return std::clamp(gas, 0.0f, 1.0f);
}

float MobileDriveButtonsBase::brakeInput() const {
    return Held(brakeButton);
}

float MobileDriveButtonsBase::steerInput() const {
    using Kind = VehicleSettings::MobileController;
    float steer = 0;
    switch (VehicleSettings::Instance().mobileController) {
        case Kind::TouchScreen:
            // Holding both buttons cancels out: 1 - 1 = 0.
            steer = Held(rightButton) - Held(leftButton);
            break;
        case Kind::Gyro:
            steer = tilt;
            break;
        case Kind::SteeringWheel:
        case Kind::Joystick:
            if (steeringWheel && Shown(*steeringWheel)) steer = steeringWheel->value();
            break;
    }
    return std::clamp(steer, -1.0f, 1.0f);
}

float MobileDriveButtonsBase::handbrakeInput() const {
    return Held(handbrakeButton);
}

float MobileDriveButtonsBase::boostInput() const {
    return Held(boostButton);
}

VehicleInputs::Lever MobileDriveButtonsBase::lever() const {
    // Drive is the fallback, so a layout without a visible lever can still be driven.
    if (!gearLever || !Shown(*gearLever)) return VehicleInputs::Lever::Drive;
    // Normalized, so the slider may have another range: 5 on a 0..10 lever gives 0.5, which is
    // neutral.
    float v = gearLever->normalizedValue();
    if (v < kNeutralLow) return VehicleInputs::Lever::Drive;
    if (v <= kNeutralHigh) return VehicleInputs::Lever::Neutral;
    return VehicleInputs::Lever::Reverse;
}

VehicleInputs MobileDriveButtonsBase::Inputs() const {
    VehicleInputs in;
    if (!shown()) return in;
    in.throttle = gasInput();
    in.brake = brakeInput();
    in.steer = steerInput();
    in.handbrake = handbrakeInput();
    in.boost = boostInput();
    in.lever = lever();
    return in;
}

bool MobileDriveButtonsBase::shown() const {
    GameObject* target = panel ? panel.get() : &gameObject();
    return target->activeInHierarchy();
}

void MobileDriveButtonsBase::SetShown(bool value) {
    GameObject* target = panel ? panel.get() : &gameObject();
    target->SetActive(value);
}

bool MobileDriveButtonsBase::isRegistered() const {
    // Having a manager is not enough: its current controls must still be this set.
    return manager_ && manager_->driveControls.get() == this;
}

void MobileDriveButtonsBase::ApplySteeringMode() {
    using Kind = VehicleSettings::MobileController;
    Kind kind = VehicleSettings::Instance().mobileController;
    // Remembered so that Update() reapplies the mode only when the setting differs.
    appliedMode_ = kind;
    bool buttons = kind == Kind::TouchScreen;
    bool wheel = kind == Kind::SteeringWheel || kind == Kind::Joystick;
    if (leftButton) leftButton->gameObject().SetActive(buttons);
    if (rightButton) rightButton->gameObject().SetActive(buttons);
    if (steeringWheel) steeringWheel->gameObject().SetActive(wheel);
}

void MobileDriveButtonsBase::Start() {
    started_ = true;
    ApplySteeringMode();
}

void MobileDriveButtonsBase::Update() {
    if (started_ && VehicleSettings::Instance().mobileController != appliedMode_) ApplySteeringMode();
}

void MobileDriveButtonsBase::OnEnable() {
    auto& manager = VehicleSceneManager::Ensure();
    // A set that was never accepted keeps no manager, so OnDestroy() has nothing to withdraw.
    if (manager.RegisterDriveControls(*this)) manager_ = &manager;
}

void MobileDriveButtonsBase::OnDisable() {
    // Hidden controls stay the scene's instance: they give nothing while hidden.
}

void MobileDriveButtonsBase::OnDestroy() {
    if (manager_) manager_->DeRegisterDriveControls(*this);
}

}  // namespace engine
