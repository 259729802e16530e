/*
 * Adds the game's rules to the platform's vehicle controller through its overridable hooks. Awake
 * records the factory values and the multiplayer flag, and Start adds the garage and ownership
 * flags. The later hooks act on these: they hold a garage car, follow the brake with the lights,
 * manage neutral around an engine stop and decide isSleeping, which WheelsIdle reports to the
 * base. Lamp and horn changes go on to CarBehaviour when the car has one.
 */
#include "Car/VehicleController.h"

#include <cmath>

#include "Car/CarBehaviour.h"
#include "Core/SceneDeterminer.h"
#include "SystemsAndManagers/GameModeManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"

namespace {
// One threshold for speed, spin, steering and gas alike.
constexpr float kStill = 0.01f;
}  // namespace

::CarBehaviour* VehicleController::CarBehaviour() {
    if (!carBehaviour) carBehaviour = GetComponent<::CarBehaviour>();
    return carBehaviour.get();
}

void VehicleController::ChangeSignalMode(SignalMode mode) {
    // Stored first, so the mode is kept even when the car has no CarBehaviour.
    signalMode = mode;
    if (auto* car = CarBehaviour()) car->SetSignal(mode);
}

void VehicleController::ChangeHornStatus(HornStatus status) {
    hornStatus = status;
    if (auto* car = CarBehaviour()) car->SetHornStatus(status);
}

void VehicleController::BrakeLightsOn() {
    brakeLightsStatus = BrakeLights::On;
    if (auto* car = CarBehaviour()) car->SetBrakeLights(brakeLightsStatus);
}

void VehicleController::BrakeLightsOff() {
    brakeLightsStatus = BrakeLights::Off;
    if (auto* car = CarBehaviour()) car->SetBrakeLights(brakeLightsStatus);
}

void VehicleController::EmissionReset() {
    if (auto* car = CarBehaviour()) car->EmissionReset(false);
}

void VehicleController::SetVehicleForGarage() {
    // The check matters because the garage hold repeats before every update; only a running engine
    // is stopped.
    if (engineRunning) KillEngine();
    brakeInput = 1;
    handbrakeInput = 1;
}

void VehicleController::ResetCarManual() {
    engine::Transform& t = transform();
    // Dropping pitch and roll sets an overturned car upright: angles (10, 90, 180) become (0, 90,
    // 0).
    t.SetRotation(engine::Quaternion::Euler(0, t.eulerAngles().y, 0));
    t.SetPosition(t.position() + engine::Vector3{0, 3, 0});
}

void VehicleController::ResetCarFull() {
    if (engine::Rigidbody* body = rigid()) {
        body->SetVelocity({});
        body->SetAngularVelocity({});
        // Switching kinematic on and off again leaves the body dynamic, whatever it was before.
        body->SetIsKinematic(true);
        body->SetIsKinematic(false);
    }
    ResetVehicleState();
}

void VehicleController::AdjustDefaultVariablesForUpgrades() {
    // Only the first call copies. A copy taken after upgrades would make the raised values the new
    // base, and upgrades would stack. The getters call this too, so they also work before Awake.
    if (adjustedDefaultVariablesForUpgrades) return;
    defaultEngineTorque = engineTorque;
    defaultMaxSpeed = maxSpeed;
    defaultBrakeTorque = brakeTorque;
    defaultGearShiftingDelay = gearShiftingDelay;
    defaultFinalRatio = finalRatio;
    defaultGearShiftingThreshold = gearShiftingThreshold;
    adjustedDefaultVariablesForUpgrades = true;
}

float VehicleController::GetDefaultEngineTorque() {
    AdjustDefaultVariablesForUpgrades();
    return defaultEngineTorque;
}

float VehicleController::GetDefaultMaxSpeed() {
    AdjustDefaultVariablesForUpgrades();
    return defaultMaxSpeed;
}

float VehicleController::GetDefaultGearShiftingDelay() {
    AdjustDefaultVariablesForUpgrades();
    return defaultGearShiftingDelay;
}

float VehicleController::GetDefaultBrakeTorque() {
    AdjustDefaultVariablesForUpgrades();
    return defaultBrakeTorque;
}

void VehicleController::Awake() {
    engine::VehicleControllerBase::Awake();
    AdjustDefaultVariablesForUpgrades();
    // Set after the base Awake, so this value is the one that stays.
    useDamage = false;
    auto* modes = GameModeManager::Instance();
    // The mode alone is not enough: without a network connection the car is treated as a
    // single-player one.
    isMultiplayer = modes && modes->gameMode == GameModeManager::GameMode::MULTIPLAYER &&
                    ::CarBehaviour::NetworkConnected();
}

void VehicleController::Start() {
    engine::VehicleControllerBase::Start();
    isGarageScene = SceneDeterminer::SceneType() == SceneType::MainMenu;
    if (isGarageScene) SetVehicleForGarage();
    isLocalPlayerForMultiplayer = isMultiplayer && ::CarBehaviour::OwnedByThisPlayer(gameObject());
    EmissionReset();
}

void VehicleController::OnBeforeUpdate() {
    // Repeated so that the brake inputs stay at 1 and a restarted engine is stopped again.
    if (isGarageScene) SetVehicleForGarage();
}

void VehicleController::OnAfterUpdate() {
    // Remote cars get their brake lights from the network stream.
    if (isMultiplayer && !isLocalPlayerForMultiplayer) return;
    // Tested before the brake input, because the garage hold keeps that at 1 and would light the
    // lamps.
    if (isGarageScene) {
        if (brakeLightsStatus == BrakeLights::On) BrakeLightsOff();
    } else if (brakeInput > 0) {
        // Acts only on a change, so CarBehaviour is not called every frame while the brake is
        // held.
        if (brakeLightsStatus != BrakeLights::On) BrakeLightsOn();
    } else if (brakeLightsStatus != BrakeLights::Off) {
        BrakeLightsOff();
    }
}

void VehicleController::OnLateUpdate() {
    // A car whose engine stops goes to neutral and holds still; once the engine runs again it is
    // back in the gear its lever shows (the lever has not moved, so it sends no shift of its own).
    if (!engineRunning) {
        NGear = true;
        engineWasOff_ = true;
    } else if (engineWasOff_) {
        engineWasOff_ = false;
        // With the lever in a gear, an engine stop sets NGear; on the restart this shifts up once,
        // as the flag is already cleared. A lever in neutral leaves the car there.
        if (NGear && playerInputs.lever != engine::VehicleInputs::Lever::Neutral) GearShiftUp();
    }
    // Neutral holds the handbrake even while the engine runs.
    if (NGear) handbrakeInput = 1;
}

void VehicleController::OnBeforeFixedUpdate() {
    engine::Rigidbody* body = rigid();
    float steer = steerInput + (useCounterSteering ? counterSteerInput : 0.0f);
    // A car without a rigidbody never counts as still, so it never sleeps.
    bool still = body && body->velocity().magnitude() < kStill && std::fabs(steer) < kStill &&
                 std::fabs(gasInput) < kStill && body->angularVelocity().magnitude() < kStill;
    if (!still) {
        sleepCounter = 0;
        isSleeping = false;
        return;
    }
    // Unscaled time keeps the wait independent of the time scale. If each call adds 0.02 s, the
    // 2.3 s delay takes about 115 calls; any movement or input starts it over.
    if (sleepCounter < sleepDelay) sleepCounter += engine::Time::unscaledDeltaTime();
    if (sleepCounter >= sleepDelay) isSleeping = true;
}
