#pragma once
#include <array>

#include "Utilities/EnumTraits.h"
#include "engine/core/Object.h"
#include "engine/vehicle/VehicleControllerBase.h"

class CarBehaviour;

// The car's vehicle controller: the platform's controller with the game's additions: the lamp and
// horn states it hands to the car's CarBehaviour, the factory values the upgrades start from, the
// garage hold, the multiplayer flags and the sleep state of a car left alone.
class VehicleController : public engine::VehicleControllerBase {
public:
    enum class SignalMode : int { Null = 0, LeftSignal = 1, RightSignal = 2, WarningIndicator = 3 };
    enum class BrakeLights : int { Off = 0, On = 1 };
    enum class HornStatus : int { Off = 0, On = 1 };

    bool isSleeping = false;
    bool isMultiplayer = false;
    bool isLocalPlayerForMultiplayer = false;
    bool isGarageScene = false;
    // The factory values, copied once before any upgrade is applied.
    float defaultEngineTorque = 0;
    float defaultMaxSpeed = 0;
    float defaultBrakeTorque = 0;
    float defaultGearShiftingDelay = 0;
    float defaultFinalRatio = 0;
    float defaultGearShiftingThreshold = 0;
    bool adjustedDefaultVariablesForUpgrades = false;
    // Set while the high-beam button is held.
    bool highLightsOnLensFlare = false;
    SignalMode signalMode = SignalMode::Null;
    BrakeLights brakeLightsStatus = BrakeLights::Off;
    HornStatus hornStatus = HornStatus::Off;
    // Seconds the car has stood still without input.
    float sleepCounter = 0;
    static constexpr float sleepDelay = 2.3f;

    // The car's CarBehaviour, looked up on the car object at first use.
    ::CarBehaviour* CarBehaviour();

    void ChangeSignalMode(SignalMode mode);
    void ChangeHornStatus(HornStatus status);
    void BrakeLightsOn();
    void BrakeLightsOff();
    // Every lamp off.
    void EmissionReset();
    // The garage's car: engine off, brake and handbrake held.
    void SetVehicleForGarage();
    // Keeps only the car's heading and lifts it 3 m.
    void ResetCarManual();
    // Stops the car dead where it is and clears its motion.
    void ResetCarFull();

    void AdjustDefaultVariablesForUpgrades();
    float GetDefaultEngineTorque();
    float GetDefaultMaxSpeed();
    float GetDefaultGearShiftingDelay();
    float GetDefaultBrakeTorque();

    void Awake() override;
    void Start() override;

protected:
    void OnBeforeUpdate() override;
    void OnAfterUpdate() override;
    void OnLateUpdate() override;
    void OnBeforeFixedUpdate() override;
    bool WheelsIdle() const override { return isSleeping; }

private:
    engine::Ref<::CarBehaviour> carBehaviour;
    bool engineWasOff_ = false;  // the engine was off at the last frame's end
};

// The drive types by their names ("FWD", "RWD", "AWD", "BIASED").
template <>
struct EnumTraits<engine::VehicleControllerBase::WheelType> {
    using E = engine::VehicleControllerBase::WheelType;
    static constexpr std::array<EnumEntry<E>, 4> entries{
        {{E::FWD, "FWD"}, {E::RWD, "RWD"}, {E::AWD, "AWD"}, {E::BIASED, "BIASED"}}};
};
