#pragma once
// The vehicle controller's global settings: how the on-screen controls steer, the speed unit shown,
// the handling preset every car takes, and the effect switches. One instance for a run of the game.
#include <string>
#include <vector>

namespace engine {

class Runtime;

class VehicleSettings {
public:
    // How a touch-screen player steers.
    enum class MobileController { TouchScreen = 0, Gyro = 1, SteeringWheel = 2, Joystick = 3 };
    enum class Units { KMH = 0, MPH = 1 };

    static VehicleSettings& Instance();
    static void Reset();
    static void AddTo(Runtime& runtime);

    MobileController mobileController = MobileController::TouchScreen;
    Units units = Units::KMH;
    // The handling presets by name; the index of the selected one is what cars are built with.
    std::vector<std::string> behaviorTypes{"Normal", "Sport", "Drift"};
    int behaviorSelectedIndex = 0;
    // Smoke, sparks and other particle effects of the cars.
    bool useParticleEffects = true;
    // Skid marks left by sliding wheels.
    bool useSkidmarks = true;

    // The selected preset's name; empty when the index lies outside the list.
    std::string SelectedBehaviorName() const;
};

}  // namespace engine
