/*
 * Pushes saved or newly chosen settings into the engine's shared settings, the scene's objects and
 * the local car. Both ApplyAllSavedSettings and the settings screen's events end in the same
 * handlers, so a setting follows one path at start-up and after a change. Some handlers read the
 * save rather than an argument, so a new choice must be stored before its event is raised. Assists
 * are dropped while no local car exists, and OnLocalVehicleSpawned sends them again once it does.
 */
#include "SystemsAndManagers/SettingsApplier.h"

#include "Car/CarBehaviour.h"
#include "Core/Initializer.h"
#include "Core/SceneDeterminer.h"
#include "Game/InGameEventManager.h"
#include "Game/SetTrafficSpawnerParent.h"
#include "SystemsAndManagers/GameModeManager.h"
#include "SystemsAndManagers/InGameManager.h"
#include "SystemsAndManagers/SaveSystem/PlayerData.h"
#include "SystemsAndManagers/SaveSystem/SaveSystem.h"
#include "UI/Game/MobileDriveButtons.h"
#include "UI/Windows/SettingsScreen.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Application.h"
#include "engine/kits/TrafficSpawner.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/vehicle/VehicleSettings.h"

namespace {
using Graphics = SettingsPreferences::GraphicsSettings;
using GameMode = GameModeManager::GameMode;
using Map = GameModeManager::Map;

// Handling presets of the vehicle settings.
constexpr int kNormalBehavior = 0;
constexpr int kDriftBehavior = 2;

// Null when there is no player data, so callers test the result before reading a setting.
SaveSystemDataArchitecture::SettingsData* Saved() {
    auto data = SaveSystem::PlayerData();
    return data ? data->SettingsData().get() : nullptr;
}

bool InGame() {
    return SceneDeterminer::SceneType() == SceneType::Game;
}

// Without a manager the answer is PARKING, which is none of the modes singled out below, so the
// ordinary rules apply.
GameMode CurrentMode() {
    auto* modes = GameModeManager::Instance();
    return modes ? modes->gameMode : GameMode::PARKING;
}

// The CITY fallback lets the traffic steps go ahead, since they are held back only on other maps.
Map CurrentMap() {
    auto* modes = GameModeManager::Instance();
    return modes ? modes->map : Map::CITY;
}

// Null outside the game scene, and inside it until the hub and the local car both exist. Callers
// treat null as nothing to do.
VehicleController* LocalCarController() {
    if (!InGame()) return nullptr;
    auto* hub = InGameManager::Instance();
    if (!hub || !hub->localVehicleBehaviour) return nullptr;
    return hub->localVehicleBehaviour->CarController();
}

// Applying all settings again, as each Subscribe does, would otherwise repeat the quality switch
// for a level that is already active.
void SetQualityLevelWhenItDiffers(int level) {
    if (engine::QualitySettings::GetQualityLevel() != level)
        engine::QualitySettings::SetQualityLevel(level, true);
}
}  // namespace

void SettingsApplier::Start() {
    ApplyAllSavedSettings();
}

// Every handler is registered with this object as its key, which is what Unsubscribe uses to
// remove it.
void SettingsApplier::Subscribe(SettingsScreen& settingsScreen) {
    engine::Ref<SettingsApplier> self(this);
    // Wraps a member function in a callback that forwards whatever arguments the event carries.
    // The captured Ref is tested first, so an event raised after this object is gone does nothing.
    auto handle = [self](auto method) {
        return [self, method](auto... value) {
            if (self) ((*self).*method)(value...);
        };
    };
    settingsScreen.onChangeControls.Add(this, handle(&SettingsApplier::OnChangeControls));
    settingsScreen.onChangeGraphicSettings.Add(this, handle(&SettingsApplier::OnChangeGraphicSettings));
    settingsScreen.onChangeResolution.Add(this, handle(&SettingsApplier::OnChangeResolution));
    settingsScreen.onChangeGasPedalType.Add(this, handle(&SettingsApplier::OnChangeGasPedal));
    settingsScreen.onChangeDriftMode.Add(this, handle(&SettingsApplier::OnChangeDriftMode));
    settingsScreen.onChangeSpeedUnit.Add(this, handle(&SettingsApplier::OnChangeSpeedUnit));
    settingsScreen.onChangeTraffic.Add(this, handle(&SettingsApplier::OnChangeTraffic));
    settingsScreen.onChangeFps.Add(this, handle(&SettingsApplier::OnChangeFps));
    // A changed assist reaches the car at once, not only at its next spawn.
    settingsScreen.onChangeABS.Add(this, handle(&SettingsApplier::OnChangeABS));
    settingsScreen.onChangeESP.Add(this, handle(&SettingsApplier::OnChangeESP));
    settingsScreen.onChangeTCS.Add(this, handle(&SettingsApplier::OnChangeTCS));
    settingsScreen.onChangeSteeringHelper.Add(this, handle(&SettingsApplier::OnChangeSteeringHelper));
    // Sound and music share one handler that takes no value. It reads both flags from the save,
    // because the volume depends on the two together.
    settingsScreen.onChangeSoundState.Add(this, handle(&SettingsApplier::CheckGeneralAudio));
    settingsScreen.onChangeMusicState.Add(this, handle(&SettingsApplier::CheckGeneralAudio));
    ApplyAllSavedSettings();
}

// Must mirror Subscribe: an event added there needs a matching Remove here, or the screen keeps
// calling this object.
void SettingsApplier::Unsubscribe(SettingsScreen& settingsScreen) {
    settingsScreen.onChangeControls.Remove(this);
    settingsScreen.onChangeGraphicSettings.Remove(this);
    settingsScreen.onChangeResolution.Remove(this);
    settingsScreen.onChangeGasPedalType.Remove(this);
    settingsScreen.onChangeDriftMode.Remove(this);
    settingsScreen.onChangeSpeedUnit.Remove(this);
    settingsScreen.onChangeTraffic.Remove(this);
    settingsScreen.onChangeFps.Remove(this);
    settingsScreen.onChangeABS.Remove(this);
    settingsScreen.onChangeESP.Remove(this);
    settingsScreen.onChangeTCS.Remove(this);
    settingsScreen.onChangeSteeringHelper.Remove(this);
    settingsScreen.onChangeSoundState.Remove(this);
    settingsScreen.onChangeMusicState.Remove(this);
}

// Traffic has no call of its own in this list; the saved traffic switch is applied in
// OnLocalVehicleSpawned. The graphics step can still turn traffic off when the level is Low.
void SettingsApplier::ApplyAllSavedSettings() {
    if (!SaveSystem::Instance()) return;
    auto* settings = Saved();
    if (!settings) return;
    OnChangeControls(settings->CarControlType());
    OnChangeGraphicSettings(settings->Graphic());
    OnChangeResolution(settings->Resolution());
    OnChangeGasPedal(settings->GasPedalType());
    // In DRIFT mode the saved switch is skipped here, so this pass leaves the selected handling
    // preset as it is.
    if (CurrentMode() != GameMode::DRIFT) OnChangeDriftMode(settings->DriftModeOn());
    OnChangeSpeedUnit(settings->SpeedUnitType());
    OnChangeFps(settings->Fps());
    OnChangeABS(settings->AbsOn());
    OnChangeESP(settings->EspOn());
    OnChangeTCS(settings->TcsOn());
    OnChangeSteeringHelper(settings->SteeringHelperOn());
    CheckGeneralAudio();
}

// Only the game scene takes the change. A value outside the three cases leaves the current
// controller in place.
void SettingsApplier::OnChangeControls(SettingsPreferences::Control controlType) {
    if (!InGame()) return;
    using Control = SettingsPreferences::Control;
    using Kind = engine::VehicleSettings::MobileController;
    auto& vehicles = engine::VehicleSettings::Instance();
    switch (controlType) {
        case Control::Tilting:
            vehicles.mobileController = Kind::Gyro;
            break;
        case Control::Arrows:
            vehicles.mobileController = Kind::TouchScreen;
            break;
        case Control::SteeringWheel:
            vehicles.mobileController = Kind::SteeringWheel;
            break;
    }
}

// Picks a preset for the level, then applies as much of it as the scene allows. An ordinary game
// gets all of it, the main menu gets only particles and quality level, and a game on the racetrack
// or in DRIFT or MULTIPLAYER mode gets none.
void SettingsApplier::OnChangeGraphicSettings(SettingsPreferences::GraphicsSettings graphicsSettings) {
    const bool inGame = InGame();
    if (inGame)
        if (auto* screen = SettingsScreen::InstanceOrNone()) screen->SetTrafficCases([] {});

    // The engine's quality level rises with quality while the enum's numbers fall: Ultra is 0 in
    // the enum and 6 here. Distances and traffic amounts come from the component's public fields,
    // so changing those fields changes the presets.
    struct Preset {
        int qualityLevel;
        bool particles;
        bool skidmarks;
        int farClip;
        int trafficAmount;
        int extraTrafficCars;
    };
    Preset preset{};
    switch (graphicsSettings) {
        case Graphics::Ultra:
            preset = {6, true, true, maxCameraDistance_Ultra, trafficAmount_Ultra, 8};
            break;
        case Graphics::High:
            preset = {5, false, true, maxCameraDistance_High, trafficAmount_High, 7};
            break;
        case Graphics::Medium:
            preset = {4, false, true, maxCameraDistance_Medium, trafficAmount_Medium, 5};
            break;
        case Graphics::Low:
            preset = {0, false, false, maxCameraDistance_Low, trafficAmount_Low, 5};
            break;
        // An unknown level stops here, so the zeroed preset is never applied.
        default:
            return;
    }
    auto& vehicles = engine::VehicleSettings::Instance();

    const Map map = CurrentMap();
    const GameMode mode = CurrentMode();
    if (inGame && map != Map::RACETRACK && mode != GameMode::DRIFT && mode != GameMode::MULTIPLAYER) {
        vehicles.useParticleEffects = preset.particles;
        vehicles.useSkidmarks = preset.skidmarks;
        SetQualityLevelWhenItDiffers(preset.qualityLevel);
        if (auto* camera = engine::Camera::main())
            camera->SetFarClipPlane(static_cast<float>(preset.farClip));
        // Low also switches traffic off in the save, on any map that reaches this point. Nothing
        // in this method switches it back on when a higher level is chosen later.
        const bool low = graphicsSettings == Graphics::Low;
        if (low)
            if (auto* settings = Saved()) settings->SetTrafficOn(false);
        if (map == Map::CITY)
            if (auto* parent = SetTrafficSpawnerParent::Instance()) {
                if (auto* spawner = parent->GetComponent<engine::TrafficSpawner>()) {
                    // The total is the amount plus the preset's extra cars. With the default
                    // fields High gives 30 and 37, and Low gives 10 and 15.
                    spawner->amount = preset.trafficAmount;
                    spawner->totalAmount = preset.trafficAmount + preset.extraTrafficCars;
                }
                // The amounts are written even on Low, where the traffic is then closed at once.
                if (low) parent->CloseTraffic();
            }
    } else if (SceneDeterminer::SceneType() == SceneType::MainMenu) {
        vehicles.useParticleEffects = preset.particles;
        SetQualityLevelWhenItDiffers(preset.qualityLevel);
    }
}

// The argument matters only when it is None, which is saved as Medium. The size itself follows the
// saved value, so the caller has to store a new choice first.
void SettingsApplier::OnChangeResolution(SettingsPreferences::Resolution resolution) {
    using Resolution = SettingsPreferences::Resolution;
    auto* settings = Saved();
    if (!settings) return;
    if (resolution == Resolution::None) settings->SetResolution(Resolution::Medium);
    const Resolution saved = settings->Resolution();

    // Always scaled from the size the screen had at start-up, so that one change never feeds the
    // next and repeated changes do not drift.
    const int width = Initializer::OriginalScreenWidth;
    const int height = Initializer::OriginalScreenHeight;
    // Without a recorded start-up size there is nothing to scale from, and the ratios below would
    // divide by zero.
    if (width <= 0 || height <= 0) return;

    int targetWidth = width;
    int targetHeight = height;
    // Only Low and Medium shrink the screen; other values keep the start-up size. The longer side
    // becomes 720 or 1280 and the shorter one follows the aspect ratio. A start-up size of 1920 by
    // 1080 has a ratio of 0.5625, giving 1280 by 720 on Medium and 720 by 405 on Low.
    if (saved == Resolution::Low || saved == Resolution::Medium) {
        const int longSide = saved == Resolution::Low ? 720 : 1280;
        const float side = static_cast<float>(longSide);
        if (width < longSide) {
            // Already smaller than asked: keep the start-up size.
        } else if (width == height) {
            targetWidth = targetHeight = longSide;
        } else if (width > height) {
            const float ratio = static_cast<float>(height) / static_cast<float>(width);
            const float scaled = ratio * side;
            targetWidth = longSide;
            // The cast drops the fraction: 2340 by 1080 on Low gives about 332.3, so the height is
            // 332.
            targetHeight = static_cast<int>(scaled);
        } else {
            // Upright screens use the inverse ratio, so it stays below 1: 1080 by 1920 on Low
            // becomes 405 by 720.
            const float ratio = static_cast<float>(width) / static_cast<float>(height);
            const float scaled = ratio * side;
            targetWidth = static_cast<int>(scaled);
            targetHeight = longSide;
        }
    }
    // Setting the size that is already active is skipped, so applying all settings again does not
    // reset the display.
    if (engine::Screen::width() == targetWidth && engine::Screen::height() == targetHeight) return;
    engine::Screen::SetResolution(targetWidth, targetHeight, true);
}

void SettingsApplier::OnChangeGasPedal(SettingsPreferences::GasPedal /*gasPedal*/) {
    if (!InGame()) return;
    if (auto* buttons = MobileDriveButtons::Instance()) buttons->ChooseGasPedal();
}

// The index goes into the shared vehicle settings in any scene, and also straight to the local car
// if there is one, so a car already driving changes handling at once.
void SettingsApplier::OnChangeDriftMode(bool driftModeOn) {
    const int behavior = driftModeOn ? kDriftBehavior : kNormalBehavior;
    engine::VehicleSettings::Instance().behaviorSelectedIndex = behavior;
    if (auto* controller = LocalCarController()) controller->SetBehavior(behavior);
}

// The unit is set in every scene, but the signs are updated only in a FREEDRIVE game, and only if
// the event manager exists.
void SettingsApplier::OnChangeSpeedUnit(SettingsPreferences::SpeedUnit speedUnit) {
    using SpeedUnit = SettingsPreferences::SpeedUnit;
    using Units = engine::VehicleSettings::Units;
    auto& vehicles = engine::VehicleSettings::Instance();
    switch (speedUnit) {
        case SpeedUnit::KMH:
            vehicles.units = Units::KMH;
            break;
        case SpeedUnit::MPH:
            vehicles.units = Units::MPH;
            break;
    }
    // The speed checks' signs follow.
    if (InGame() && CurrentMode() == GameMode::FREEDRIVE)
        if (auto* events = InGameEventManager::Instance()) events->ChangeSpeedUnitTexts(speedUnit);
}

// Opens or closes the traffic without touching the save. The racetrack is excluded here, but DRIFT
// and MULTIPLAYER are not: OnLocalVehicleSpawned filters those before it calls.
void SettingsApplier::OnChangeTraffic(bool trafficOn) {
    if (!InGame() || CurrentMap() == Map::RACETRACK) return;
    auto* parent = SetTrafficSpawnerParent::Instance();
    if (!parent) return;
    if (trafficOn)
        parent->OpenTraffic();
    else
        parent->CloseTraffic();
}

void SettingsApplier::OnChangeFps(int fps) {
    engine::Application::SetTargetFrameRate(fps);
}

void SettingsApplier::OnChangeABS(bool isOn) {
    if (auto* controller = LocalCarController()) controller->assists.ABS = isOn;
}

void SettingsApplier::OnChangeESP(bool isOn) {
    if (auto* controller = LocalCarController()) controller->assists.ESP = isOn;
}

void SettingsApplier::OnChangeTCS(bool isOn) {
    if (auto* controller = LocalCarController()) controller->assists.TCS = isOn;
}

void SettingsApplier::OnChangeSteeringHelper(bool isOn) {
    if (auto* controller = LocalCarController()) controller->assists.steeringHelper = isOn;
}

void SettingsApplier::CheckGeneralAudio() {
    auto* settings = Saved();
    if (!settings) return;
    // One volume serves both switches, so it drops to 0 only when both are off. With sound off and
    // music on it stays at 1, and silencing the sounds alone has to happen elsewhere.
    engine::audio::AudioListener::SetVolume(settings->SoundOn() || settings->MusicOn() ? 1.0f : 0.0f);
}

// Repeats the settings that need a car, because earlier calls found no controller and were
// dropped. Without saved settings it returns before the screen is touched.
void SettingsApplier::OnLocalVehicleSpawned() {
    auto* settings = Saved();
    if (!settings) return;
    OnChangeABS(settings->AbsOn());
    OnChangeESP(settings->EspOn());
    OnChangeTCS(settings->TcsOn());
    OnChangeSteeringHelper(settings->SteeringHelperOn());
    OnChangeDriftMode(settings->DriftModeOn());
    auto* screen = SettingsScreen::InstanceOrNone();
    if (InGame()) {
        if (screen) screen->SetTrafficCases([] {});
        const GameMode mode = CurrentMode();
        // The saved traffic switch is left unapplied in DRIFT and MULTIPLAYER games.
        if (mode != GameMode::DRIFT && mode != GameMode::MULTIPLAYER) OnChangeTraffic(settings->TrafficOn());
    }
    if (screen) screen->SetSpecialCase();
}
