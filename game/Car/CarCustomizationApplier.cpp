#include "Car/CarCustomizationApplier.h"

#include <algorithm>
#include <cmath>

#include "Car/CarUpgradeManager.h"
#include "Car/VehicleController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"

namespace {
constexpr float kMaxEngineTorque = 1600;
constexpr float kMaxTopSpeed = 570;
constexpr float kMaxBrakeTorque = 14000;
constexpr float kMinGearShiftingDelay = 0.05f;
constexpr float kTurboVolume = 0.4f;

// The extra torque of the turbo or exhaust rows a stage owns.
template <typename Rows>
float ExtraTorque(const Rows& rows, int stage) {
    float extra = 0;
    for (int i = 0; i < stage && i < static_cast<int>(rows.size()); ++i)
        extra += static_cast<float>(rows[static_cast<size_t>(i)].extraTorque);
    return extra;
}
}  // namespace

VehicleController* CarCustomizationApplier::Controller() {
    return GetComponent<VehicleController>();
}

int CarCustomizationApplier::GenerateDefaultEngineState(float torque) {
    if (torque >= 800) return 4;
    if (torque >= 500) return 3;
    if (torque >= 400) return 2;
    if (torque >= 200) return 1;
    return 0;
}

void CarCustomizationApplier::ApplyEngineUpgrade(int engineStage, int turboStage, int exhaustStage) {
    VehicleController* controller = Controller();
    const CarUpgradeManager* table = CarUpgradeManager::Instance();
    if (!controller || !table) return;
    float torque = controller->GetDefaultEngineTorque();
    float speed = controller->GetDefaultMaxSpeed();
    const auto& rows = table->engineUpgrades;
    // Each stage past the factory one compounds on the ones before; its gains are worked out in
    // 32-bit floats, value times percentage first and then over 100, and rounded up.
    for (int i = GenerateDefaultEngineState(torque); i < engineStage && i < static_cast<int>(rows.size());
         ++i) {
        const auto& row = rows[static_cast<size_t>(i)];
        float speedGain = (speed * static_cast<float>(row.extraMaxSpeedRatio)) / 100.0f;
        float torqueGain = (torque * static_cast<float>(row.extraTorquePercentage)) / 100.0f;
        torque += std::ceil(torqueGain);
        speed += std::ceil(speedGain);
    }
    engine::kits::TurboSound* turbo = nullptr;
    if (EngineSound()) turbo = TurboSound();
    if (turboStage > 0) {
        torque += ExtraTorque(table->turboUpgrades, turboStage);
        if (turbo) {
            turbo->masterVolume = kTurboVolume;
            turbo->gameObject().SetActive(true);
        }
    } else if (turbo) {
        turbo->gameObject().SetActive(false);
    }
    if (exhaustStage > 0) torque += ExtraTorque(table->exhaustUpgrades, exhaustStage);
    controller->useExhaustFlame = exhaustStage > 0;
    controller->engineTorque = std::min(torque, kMaxEngineTorque);
    controller->maxSpeed = std::min(speed, kMaxTopSpeed);
}

void CarCustomizationApplier::ApplyGearBoxUpgrade(int stage, float finalDriveRatio,
                                                  float gearShiftingThreshold) {
    VehicleController* controller = Controller();
    const CarUpgradeManager* table = CarUpgradeManager::Instance();
    if (!controller || !table) return;
    float delay = controller->GetDefaultGearShiftingDelay();
    const auto& rows = table->gearboxUpgrades;
    for (int i = 0; i < stage && i < static_cast<int>(rows.size()); ++i)
        delay -= delay * rows[static_cast<size_t>(i)].lessShiftingTimePercentage / 100.0f;
    controller->finalRatio = finalDriveRatio;
    controller->gearShiftingThreshold = gearShiftingThreshold;
    controller->gearShiftingDelay = std::max(delay, kMinGearShiftingDelay);
}

void CarCustomizationApplier::ApplyBrakesUpgrade(int stage) {
    VehicleController* controller = Controller();
    const CarUpgradeManager* table = CarUpgradeManager::Instance();
    if (!controller || !table) return;
    float brakes = controller->GetDefaultBrakeTorque();
    const auto& rows = table->brakeUpgrades;
    for (int i = 0; i < stage && i < static_cast<int>(rows.size()); ++i)
        brakes += static_cast<float>(rows[static_cast<size_t>(i)].extraBrakes);
    controller->brakeTorque = std::min(brakes, kMaxBrakeTorque);
}

engine::kits::EngineSoundSynth* CarCustomizationApplier::EngineSound() {
    if (!checkedEngineSound) {
        checkedEngineSound = true;
        engineSound = GetComponentInChildren<engine::kits::EngineSoundSynth>(true);
    }
    return engineSound.get();
}

engine::kits::TurboSound* CarCustomizationApplier::TurboSound() {
    if (!checkedTurboSound) {
        checkedTurboSound = true;
        if (engine::kits::EngineSoundSynth* sound = EngineSound(); sound && !turboSound) {
            engine::GameObject* copy = engine::Templates::Instantiate(turboSoundPrefab, &sound->transform());
            if (copy) turboSound = copy->GetComponentInChildren<engine::kits::TurboSound>(true);
            if (!turboSound)
                engine::Log::Warning("CarCustomizationApplier: no turbo sound at " + turboSoundPrefab);
        }
    }
    return turboSound.get();
}
