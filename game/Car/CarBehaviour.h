#pragma once
#include <memory>
#include <vector>

#include "Car/CarInfo.h"
#include "Car/HornAudio.h"
#include "Car/MaterialPickerForRenderer.h"
#include "Car/VehicleController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/tween/Tween.h"

class CarCustomizationApplier;
class PlayerNetwork;
namespace engine {
class Rigidbody;
}

// The game's face of a loaded car object: it caches the car's main components, puts the car on the
// mini-map, decides whether the car is the local player's, and drives its turn signals, hazard
// lights, brake lights and horn from the states the vehicle controller holds.
class CarBehaviour : public engine::Component {
public:
    static constexpr const char* kEmissionColor = "_EmissionColor";
    // Seconds of one blink step.
    static constexpr float kSignalStep = 0.4f;

    // Authored on the car template.
    std::shared_ptr<const CarInfo> carInfo;
    MaterialPickerForRenderer leftSignalMaterial;
    MaterialPickerForRenderer rightSignalMaterial;
    MaterialPickerForRenderer leftBrakeLightMaterial;
    MaterialPickerForRenderer rightBrakeLightMaterial;
    // The indicator tick.
    engine::Ref<engine::audio::AudioSource> signalAudioSource;
    bool isLeftAndRightBrakeLightMaterialSame = false;
    engine::Color signalOnColor, signalOffColor{0, 0, 0, 1}, brakeLightsOnColor,
        brakeLightsOffColor{0, 0, 0, 1};
    std::vector<engine::tween::Tween> signalTweens;
    bool turnToPlayIndicatorSound = false;
    // The local player controls this car.
    bool isMine = false;
    bool canPlaySignalSounds = true;
    engine::Ref<HornAudio> hornAudio;
    // The point above the car where multiplayer shows the player's identity card.
    engine::Ref<engine::Transform> positionOfIdCard;
    // The sensors that tell a parking level where the car stands; shown in parking games only.
    engine::Ref<engine::GameObject> parkingDetector;

    // The car's components, looked up on the car object once and kept.
    VehicleController* CarController();
    engine::Rigidbody* Rigidbody();
    ::CarCustomizationApplier* CarCustomizationApplier();
    ::PlayerNetwork* PlayerNetwork();

    void SetSignal(VehicleController::SignalMode mode);
    void SetBrakeLights(VehicleController::BrakeLights status);
    void SetHornStatus(VehicleController::HornStatus status);
    // Every signal lamp off, and the brake lamps too unless only the signals are asked for.
    void EmissionReset(bool onlySignals);
    // Stops blinking and ticking for good.
    void DestroySignalTweens();

    // Whether the realtime room service is connected: a car that wakes in a map scene then is a
    // car of a multiplayer room.
    static bool NetworkConnected();
    // Whether the car's network view belongs to this player (false for a car without one).
    static bool OwnedByThisPlayer(const engine::GameObject& car);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void SetLamps(bool left, bool right, engine::Color color);
    void PlaySignalsSound();

    engine::Ref<VehicleController> carController;
    engine::Ref<engine::Rigidbody> rigidbody;
    engine::Ref<::CarCustomizationApplier> carCustomizationApplier;
    engine::Ref<::PlayerNetwork> playerNetwork;
};
