/*
 * Ties a car's lamps, horn and map marker to the game around it. Awake first sorts cars: one made
 * by a connected room in a game scene keeps its networking, while any other loses it and goes on
 * the mini-map at once. Start then settles ownership and works out the lamp colours that the
 * signal and brake setters write through the shared material changer. Blinking runs on a tween
 * whose step callback flips the lamps and calls the tick sound, so that tween has to be killed
 * before the signal changes or the car goes away.
 */
#include "Car/CarBehaviour.h"

#include <exception>

#include "Car/CarCustomizationApplier.h"
#include "Car/MaterialPropertyChanger.h"
#include "Core/SceneDeterminer.h"
#include "Game/MiniMapManager.h"
#include "Network/PlayerNetwork.h"
#include "SystemsAndManagers/GameModeManager.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/realtime/RealtimeService.h"
#include "engine/render/ColorSpace.h"
#include "engine/tween/Tweens.h"

VehicleController* CarBehaviour::CarController() {
    // A failed lookup leaves the reference empty, so the next call searches again, and callers
    // must be ready for null. The three getters below work the same way.
    if (!carController) carController = GetComponent<VehicleController>();
    return carController.get();
}

engine::Rigidbody* CarBehaviour::Rigidbody() {
    if (!rigidbody) rigidbody = GetComponent<engine::Rigidbody>();
    return rigidbody.get();
}

::CarCustomizationApplier* CarBehaviour::CarCustomizationApplier() {
    if (!carCustomizationApplier) carCustomizationApplier = GetComponent<::CarCustomizationApplier>();
    return carCustomizationApplier.get();
}

::PlayerNetwork* CarBehaviour::PlayerNetwork() {
    if (!playerNetwork) playerNetwork = GetComponent<::PlayerNetwork>();
    return playerNetwork.get();
}

bool CarBehaviour::NetworkConnected() {
    return engine::realtime::Realtime::IsConnected();
}

bool CarBehaviour::OwnedByThisPlayer(const engine::GameObject& car) {
    const auto* view = car.GetComponent<engine::realtime::NetworkView>();
    return view && view->isMine();
}

namespace {
// A car the room service made: its view has an id.
bool MadeByTheRoom(const engine::GameObject& car) {
    // Having a view is not enough: one whose id is still 0 counts as not made by the room.
    const auto* view = car.GetComponent<engine::realtime::NetworkView>();
    return view && view->viewID() != 0;
}
}  // namespace

void CarBehaviour::Awake() {
    // All three conditions must hold. A car in another kind of scene takes the single-player path
    // even while the room service is connected.
    if (NetworkConnected() && SceneDeterminer::SceneType() == SceneType::Game &&
        MadeByTheRoom(gameObject())) {
        // The early return keeps the network components and leaves the mini-map to Start, which
        // adds the car together with its ownership.
        if (auto* network = PlayerNetwork()) network->PrepareForReady();
        return;
    }
    // A single-player car leaves its networking behind.
    if (auto* network = PlayerNetwork()) engine::Destroy(network);
    if (auto* view = GetComponent<engine::realtime::NetworkView>()) engine::Destroy(view);
    // A single-player car is the local player's on the mini-map. A car that comes before the map
    // waits for it, but only in a game scene: the garage's car must never be adopted by a map.
    if (auto* map = MiniMapManager::Instance())
        map->AddPlayer(transform(), true);
    else if (SceneDeterminer::SceneType() == SceneType::Game)
        MiniMapManager::LocalPlayerToAdd = &transform();
}

void CarBehaviour::Start() {
    if (NetworkConnected() && SceneDeterminer::SceneType() == SceneType::Game && MadeByTheRoom(gameObject()))
        if (auto* map = MiniMapManager::Instance())
            map->AddPlayer(transform(), OwnedByThisPlayer(gameObject()));
    auto* modes = GameModeManager::Instance();
    bool multiplayer = modes && modes->gameMode == GameModeManager::GameMode::MULTIPLAYER;
    // Outside multiplayer the answer is true without asking the view, because Awake has removed it
    // from a single-player car.
    isMine = multiplayer ? OwnedByThisPlayer(gameObject()) : true;

    // A car with no authored info falls back to the default CarInfo values, so the colours below
    // are always set.
    const CarInfo defaults;
    const CarInfo& info = carInfo ? *carInfo : defaults;
    // The factor scales all four channels, alpha included, so the authored hue is kept while the
    // emission gets brighter.
    float signalScale = engine::LinearToGammaSpace(5);
    const engine::Color& signal = info.signalEmissionColor;
    signalOnColor = {signal.r * signalScale, signal.g * signalScale, signal.b * signalScale,
                     signal.a * signalScale};
    signalOffColor = {0, 0, 0, 1};
    float brake = engine::LinearToGammaSpace(info.brakeEmissionIntensity);
    brakeLightsOnColor = {brake, brake, brake, brake};
    brakeLightsOffColor = {0, 0, 0, 1};

    const MaterialPickerForRenderer& left = leftBrakeLightMaterial;
    const MaterialPickerForRenderer& right = rightBrakeLightMaterial;
    // Two pickers count as the same only if both have a renderer and a non-empty index list and
    // these match in order. Two unset pickers therefore do not pass as a shared lamp.
    isLeftAndRightBrakeLightMaterialSame = left.Renderer() && right.Renderer() &&
                                           !left.materialIndexes.empty() && !right.materialIndexes.empty() &&
                                           left.Renderer() == right.Renderer() &&
                                           left.materialIndexes == right.materialIndexes;
}

void CarBehaviour::OnDestroy() {
    // Skipped while the application is quitting; the tweens are cleared only when the car goes
    // away during play.
    if (!engine::Application::quitRequested()) DestroySignalTweens();
}

void CarBehaviour::SetLamps(bool left, bool right, engine::Color color) {
    auto& changer = MaterialPropertyChanger::Get();
    if (left) changer.SetColor(leftSignalMaterial, kEmissionColor, color);
    if (right) changer.SetColor(rightSignalMaterial, kEmissionColor, color);
}

void CarBehaviour::SetSignal(VehicleController::SignalMode mode) {
    using Mode = VehicleController::SignalMode;
    // The old blink must die before any lamp is written, or its next step could relight a side
    // that the new mode leaves dark.
    for (auto it = signalTweens.rbegin(); it != signalTweens.rend(); ++it) it->Kill();
    signalTweens.clear();
    // Both sides go dark first, so changing from left to right, or to no signal, leaves no lamp
    // lit.
    SetLamps(true, true, signalOffColor);
    bool left = mode == Mode::LeftSignal || mode == Mode::WarningIndicator;
    bool right = mode == Mode::RightSignal || mode == Mode::WarningIndicator;
    if (!left && !right) return;
    SetLamps(left, right, signalOnColor);
    // Clearing the flag makes the call below the audible one of each pair, whatever phase the last
    // blink stopped in. The lamps light with a tick at 0 s, go dark silently at 0.4 s, and light
    // with a tick again at 0.8 s.
    turnToPlayIndicatorSound = false;
    PlaySignalsSound();

    // Every 0.4 s the lamps toggle: off first, then on, and so on; a tick sounds as they go on.
    auto lit = std::make_shared<bool>(true);
    // The tweened number is read by nothing but the tween; it only gives the tween something to
    // run on, and the work is done in the step callback.
    auto value = std::make_shared<float>(0.0f);
    // The callback holds this reference and tests it on each step, so a step that comes after the
    // car is gone does nothing.
    engine::Ref<CarBehaviour> self(this);
    engine::tween::Tween blink =
        engine::tween::To([value] { return *value; }, [value](float v) { *value = v; }, 1.0f, kSignalStep);
    blink.SetLoops(-1, engine::tween::LoopType::Yoyo)
        .SetTarget(*this)
        .OnStepComplete([self, lit, left, right] {
            if (!self) return;
            *lit = !*lit;
            self->SetLamps(left, right, *lit ? self->signalOnColor : self->signalOffColor);
            self->PlaySignalsSound();
        });
    signalTweens.push_back(blink);
}

void CarBehaviour::PlaySignalsSound() {
    // Returning before the flag flips means a muted car, or one that is not the local player's,
    // keeps its tick phase unchanged.
    if (!canPlaySignalSounds || !isMine) return;
    // Sounds on every second call: the one that finds the flag clear plays, and the next only
    // clears it again.
    bool wasClear = !turnToPlayIndicatorSound;
    turnToPlayIndicatorSound = !turnToPlayIndicatorSound;
    if (wasClear && signalAudioSource) signalAudioSource->Play();
}

void CarBehaviour::SetBrakeLights(VehicleController::BrakeLights status) {
    engine::Color color;
    switch (status) {
        case VehicleController::BrakeLights::On:
            color = brakeLightsOnColor;
            break;
        case VehicleController::BrakeLights::Off:
            color = brakeLightsOffColor;
            break;
        default:
            // Any other status leaves the lamps as they are.
            return;
    }
    auto& changer = MaterialPropertyChanger::Get();
    changer.SetColor(leftBrakeLightMaterial, kEmissionColor, color);
    // When both sides share one renderer and the same materials, the write above has already
    // coloured both.
    if (!isLeftAndRightBrakeLightMaterialSame)
        changer.SetColor(rightBrakeLightMaterial, kEmissionColor, color);
}

void CarBehaviour::SetHornStatus(VehicleController::HornStatus status) {
    if (hornAudio) hornAudio->playingHorn = status == VehicleController::HornStatus::On;
}

void CarBehaviour::EmissionReset(bool onlySignals) {
    SetLamps(true, true, signalOffColor);
    if (onlySignals) return;
    auto& changer = MaterialPropertyChanger::Get();
    changer.SetColor(leftBrakeLightMaterial, kEmissionColor, brakeLightsOffColor);
    changer.SetColor(rightBrakeLightMaterial, kEmissionColor, brakeLightsOffColor);
}

void CarBehaviour::DestroySignalTweens() {
    // Nothing in this class sets this back to true, so a signal switched on afterwards would blink
    // without ticking.
    canPlaySignalSounds = false;
    // Every tween is killed, whatever happens to one of them, so that none is left calling into
    // a car that is going away.
    for (auto it = signalTweens.rbegin(); it != signalTweens.rend(); ++it) {
        try {
            it->Kill();
        } catch (const std::exception& e) {
            engine::Log::Exception(std::string("CarBehaviour.DestroySignalTweens: ") + e.what());
        }
    }
    signalTweens.clear();
}
