#pragma once
#include <string>

#include "Car/MaterialPickerForRenderer.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/kits/EngineSoundSynth.h"
#include "engine/kits/TurboSound.h"

class VehicleController;

// Turns customization values into the car's look and handling. The car template authors the parts
// it works on: the painted body slots, the window and neon slots and the spoiler mount.
class CarCustomizationApplier : public engine::Component {
public:
    static constexpr const char* _Metallic = "_Metallic";
    static constexpr const char* _Smoothness = "_Glossiness";
    static constexpr const char* _MainColor = "_Color";
    static constexpr const char* _MainTex = "_MainTex";

    MaterialPickerForRenderer bodyMaterial;
    MaterialPickerForRenderer glassMaterial;
    MaterialPickerForRenderer neonLightMaterial;
    // Where spoilers are mounted; none on cars that take no spoiler.
    engine::Ref<engine::Transform> spoilersParent;

    // Upgrades. Each starts from the car's factory values, so applying the same stages again gives
    // the same car. Stages beyond a list's end add nothing further; zero or negative ones nothing.
    // The template path of the turbo sound made for the car's engine sound.
    std::string turboSoundPrefab;
    // The engine stage a car has from the factory, by its factory torque.
    static int GenerateDefaultEngineState(float defaultEngineTorque);
    void ApplyEngineUpgrade(int engineStage, int turboStage, int exhaustStage);
    void ApplyGearBoxUpgrade(int stage, float finalDriveRatio, float gearShiftingThreshold);
    void ApplyBrakesUpgrade(int stage);
    // The engine sound among the car's children, looked up once (none when the car has none).
    engine::kits::EngineSoundSynth* EngineSound();
    // The turbo sound, made once from turboSoundPrefab under the engine sound's object.
    engine::kits::TurboSound* TurboSound();

private:
    VehicleController* Controller();

    bool checkedEngineSound = false;
    engine::Ref<engine::kits::EngineSoundSynth> engineSound;
    bool checkedTurboSound = false;
    engine::Ref<engine::kits::TurboSound> turboSound;
};
