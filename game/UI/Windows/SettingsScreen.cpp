#include "UI/Windows/SettingsScreen.h"

#include <stdexcept>

#include "Core/SceneDeterminer.h"
#include "Game/TrafficManager.h"
#include "SystemsAndManagers/GameModeManager.h"
#include "SystemsAndManagers/SaveSystem/PlayerData.h"
#include "SystemsAndManagers/SaveSystem/SaveSystem.h"
#include "SystemsAndManagers/SettingsApplier.h"

namespace {
using SettingsData = SaveSystemDataArchitecture::SettingsData;
using GameMode = GameModeManager::GameMode;
using Map = GameModeManager::Map;

SettingsData* Saved() {
    auto data = SaveSystem::PlayerData();
    return data ? data->SettingsData().get() : nullptr;
}

void SetInteractable(const engine::Ref<engine::ui::Toggle>& toggle, bool value) {
    if (toggle) toggle->SetInteractable(value);
}
}  // namespace

SettingsScreen* SettingsScreen::InstanceOrNone() {
    try {
        return Instance();
    } catch (const std::runtime_error&) {
        return nullptr;
    }
}

void SettingsScreen::ChangeControl(int index) {
    auto* settings = Saved();
    if (!settings) return;
    using Control = SettingsPreferences::Control;
    settings->SetCarControlType(index == 2   ? Control::Tilting
                                : index == 1 ? Control::Arrows
                                             : Control::SteeringWheel);
    onChangeControls.Invoke(settings->CarControlType());
}

void SettingsScreen::ChangeGasPedal(int index) {
    auto* settings = Saved();
    if (!settings) return;
    using GasPedal = SettingsPreferences::GasPedal;
    settings->SetGasPedalType(index == 1 ? GasPedal::Normal : GasPedal::Gradual);
    onChangeGasPedalType.Invoke(settings->GasPedalType());
}

void SettingsScreen::ChangeDriftMode(bool value) {
    auto* settings = Saved();
    if (!settings) return;
    settings->SetDriftModeOn(value);
    SetInteractable(ABSToggle, !value);
    SetInteractable(ESPToggle, !value);
    SetInteractable(TCSToggle, !value);
    onChangeDriftMode.Invoke(value);
}

void SettingsScreen::ChangeABS(bool value) {
    auto* settings = Saved();
    if (!settings) return;
    settings->SetAbsOn(value);
    onChangeABS.Invoke(value);
}

void SettingsScreen::ChangeESP(bool value) {
    auto* settings = Saved();
    if (!settings) return;
    settings->SetEspOn(value);
    onChangeESP.Invoke(value);
}

void SettingsScreen::ChangeTCS(bool value) {
    auto* settings = Saved();
    if (!settings) return;
    settings->SetTcsOn(value);
    onChangeTCS.Invoke(value);
}

void SettingsScreen::ChangeSteeringHelper(bool value) {
    auto* settings = Saved();
    if (!settings) return;
    settings->SetSteeringHelperOn(value);
    onChangeSteeringHelper.Invoke(value);
}

void SettingsScreen::ChangeGraphics(int index) {
    auto* settings = Saved();
    if (!settings) return;
    using Graphics = SettingsPreferences::GraphicsSettings;
    settings->SetGraphic(index >= 0 && index <= 3 ? static_cast<Graphics>(index) : Graphics::Medium);
    onChangeGraphicSettings.Invoke(settings->Graphic());
}

void SettingsScreen::ChangeFPS(int fps) {
    auto* settings = Saved();
    if (!settings) return;
    settings->SetFps(fps);
    onChangeFps.Invoke(fps);
}

void SettingsScreen::ChangeResolution(int index) {
    auto* settings = Saved();
    if (!settings) return;
    using Resolution = SettingsPreferences::Resolution;
    settings->SetResolution(index == 0 ? Resolution::Low : index == 2 ? Resolution::Max : Resolution::Medium);
    onChangeResolution.Invoke(settings->Resolution());
}

void SettingsScreen::ChangeSpeedUnit(int index) {
    auto* settings = Saved();
    if (!settings) return;
    using SpeedUnit = SettingsPreferences::SpeedUnit;
    settings->SetSpeedUnitType(index == 1 ? SpeedUnit::MPH : SpeedUnit::KMH);
    if (SceneDeterminer::SceneType() == SceneType::Game) onChangeSpeedUnit.Invoke(settings->SpeedUnitType());
}

void SettingsScreen::ChangeTrafficOn(bool value) {
    auto* settings = Saved();
    if (!settings) return;
    settings->SetTrafficOn(value);
    onChangeTraffic.Invoke(value);
}

void SettingsScreen::ChangeSoundOn(bool value) {
    auto* settings = Saved();
    if (!settings) return;
    const bool changed = settings->SoundOn() != value;
    settings->SetSoundOn(value);
    if (changed) onChangeSoundState.Invoke();
}

void SettingsScreen::ChangeMusicOn(bool value) {
    auto* settings = Saved();
    if (!settings) return;
    const bool changed = settings->MusicOn() != value;
    settings->SetMusicOn(value);
    if (changed) onChangeMusicState.Invoke();
}

void SettingsScreen::SetTrafficCases(const std::function<void()>& callback) {
    auto* modes = GameModeManager::Instance();
    const Map map = modes ? modes->map : Map::CITY;
    const GameMode mode = modes ? modes->gameMode : GameMode::PARKING;
    if (map == Map::RACETRACK) {
        SetInteractable(trafficToggle, false);
    } else if (mode == GameMode::TESTDRIVE || mode == GameMode::MULTIPLAYER || mode == GameMode::DRIFT) {
        SetInteractable(trafficToggle, false);
        if (auto* traffic = TrafficManager::Instance()) traffic->CloseTrafficSystem();
    } else {
        SetInteractable(trafficToggle, true);
        if (auto* traffic = TrafficManager::Instance()) traffic->OpenTrafficSystem();
        if (auto* settings = Saved()) ChangeTrafficOn(settings->TrafficOn());
    }
    if (callback) callback();

    auto* settings = Saved();
    if (map == Map::MOUNTAIN && mode != GameMode::MULTIPLAYER && settings && trafficToggle) {
        if (settings->Graphic() != SettingsPreferences::GraphicsSettings::Ultra) {
            trafficToggle->SetInteractable(false);
            ChangeTrafficOn(false);
        } else {
            trafficToggle->SetInteractable(true);
            ChangeTrafficOn(settings->TrafficOn());
        }
    }
}

void SettingsScreen::SetSpecialCase() {
    auto* modes = GameModeManager::Instance();
    auto* settings = Saved();
    if (modes && modes->gameMode == GameMode::DRIFT && driftToggle) {
        for (auto* toggle : {&driftToggle, &ABSToggle, &ESPToggle, &TCSToggle})
            SetInteractable(*toggle, false);
        driftToggle->SetIsOnWithoutNotify(true);
        for (auto* toggle : {&ABSToggle, &ESPToggle, &TCSToggle})
            if (*toggle) (*toggle)->SetIsOnWithoutNotify(false);
        if (auto* applier = SettingsApplier::Instance()) applier->OnChangeDriftMode(true);
    } else if (modes && driftToggle && settings) {
        ChangeDriftMode(settings->DriftModeOn());
        ChangeABS(settings->AbsOn());
        ChangeESP(settings->EspOn());
        ChangeTCS(settings->TcsOn());
    }
    if (settings) ChangeSteeringHelper(settings->SteeringHelperOn());
}

void SettingsScreen::Start() {
    if (auto* applier = SettingsApplier::Instance()) {
        applier->Subscribe(*this);
        isSubscriedToSettingsApplier = true;
    }
}

void SettingsScreen::OnDestroy() {
    if (!isSubscriedToSettingsApplier) return;
    if (auto* applier = SettingsApplier::Instance()) applier->Unsubscribe(*this);
    isSubscriedToSettingsApplier = false;
}
