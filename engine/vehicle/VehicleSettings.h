#pragma once
// The vehicle controller's global settings: how the on-screen controls steer, the speed unit shown,
// the handling presets and the one every car takes, and the effect switches. One instance for a run
// of the game.
#include <string>
#include <vector>

namespace engine {

class Runtime;

class VehicleSettings {
public:
    // How a touch-screen player steers.
    enum class MobileController { TouchScreen = 0, Gyro = 1, SteeringWheel = 2, Joystick = 3 };
    enum class Units { KMH = 0, MPH = 1 };

    // A handling preset: how much the tyres grip and how the car steers.
    struct BehaviorType {
        std::string behaviorName;
        // Multipliers of the tyres' sideways grip, front and rear axle.
        float frontGrip = 1.0f;
        float rearGrip = 1.0f;
        // Multiplier of the rear tyres' grip once they slide (below 1 the rear keeps sliding).
        float rearSlideGrip = 1.0f;
        // Multiplier of the tyres' grip along their rolling direction.
        float forwardGrip = 1.0f;
        // Multipliers of the car's steering angles standing still and at high speed.
        float steerAngleMultiplier = 1.0f;
        float highSpeedSteerAngleMultiplier = 1.0f;
        // Share of the slide angle steered against while counter-steering (0..1).
        float counterSteeringFactor = 0.5f;
        // How strongly the steering helper keeps the car on its heading (0..1).
        float steeringHelperStrength = 0.1f;
        // Damping of the car's turning about its vertical axis (per second).
        float angularDrag = 0.25f;
    };

    static VehicleSettings& Instance();
    static void Reset();
    static void AddTo(Runtime& runtime);

    MobileController mobileController = MobileController::TouchScreen;
    Units units = Units::KMH;
    // The handling presets; the index of the selected one is what cars are built with
    // (0 normal, 1 sport, 2 drift).
    std::vector<BehaviorType> behaviorTypes = DefaultBehaviorTypes();
    int behaviorSelectedIndex = 0;
    // Smoke, sparks and other particle effects of the cars.
    bool useParticleEffects = true;
    // Skid marks left by sliding wheels.
    bool useSkidmarks = true;

    // The selected preset's name; empty when the index lies outside the list.
    std::string SelectedBehaviorName() const;
    // The preset at an index; the first one for an index outside the list.
    const BehaviorType& Behavior(int index) const;

    static std::vector<BehaviorType> DefaultBehaviorTypes();
};

}  // namespace engine
