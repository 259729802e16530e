/*
 * Every option here follows one path: fetch the settings record, store the new value, redraw the
 * tab from what is now stored, then raise that setting's event. SettingsApplier is subscribed in
 * Start and dropped in OnDestroy, so choices reach it through those events. SetTrafficCases and
 * SetSpecialCase send stored values through the same Change methods, which brings toggles and
 * listeners into line without a tap. The Refresh methods only read the record and draw, and
 * OpenMenu runs the matching one before it shows a page. Deleting the account is separate: it
 * clears login, preferences and files under the save lock, then builds a new record.
 */
#include "UI/Windows/SettingsScreen.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <system_error>

#include "Core/SceneDeterminer.h"
#include "Game/TrafficManager.h"
#include "Native/ADSManager.h"
#include "Scenes/GameScenes.h"
#include "Sound/SFXManager.h"
#include "SystemsAndManagers/DialogSystem.h"
#include "SystemsAndManagers/GameModeManager.h"
#include "SystemsAndManagers/LanguageManager.h"
#include "SystemsAndManagers/SaveSystem/PlayerData.h"
#include "SystemsAndManagers/SaveSystem/SaveSystem.h"
#include "SystemsAndManagers/SettingsApplier.h"
#include "UI/Windows/CloudSyncPopup.h"
#include "UI/Windows/CreditsScreen.h"
#include "UI/Windows/MainScreen.h"
#include "UI/Windows/PauseScreen.h"
#include "UI/Windows/ScreenManager.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Prefs.h"

namespace {
using SettingsData = SaveSystemDataArchitecture::SettingsData;
using GameMode = GameModeManager::GameMode;
using Map = GameModeManager::Map;
using LoginMethod = LoginInfo::LoginMethod;

const engine::Color kSelectedCaption{1, 1, 1, 1};
const engine::Color kUnselectedCaption{0, 0, 0, 1};

// Gives a pointer that owns nothing, or null when there is no player record. Each method asks for
// it again instead of keeping it, because InitPlayerData starts a fresh record when the account is
// deleted.
SettingsData* Saved() {
    auto data = SaveSystem::PlayerData();
    return data ? data->SettingsData().get() : nullptr;
}

void SetInteractable(const engine::Ref<engine::ui::Toggle>& toggle, bool value) {
    if (toggle) toggle->SetInteractable(value);
}

// Sets the toggle without raising its change event. The Refresh methods are called from inside the
// Change methods, so a notifying set could run a toggle's handler again in the middle of a redraw.
void ShowState(const engine::Ref<engine::ui::Toggle>& toggle, bool value) {
    if (toggle) toggle->SetIsOnWithoutNotify(value);
}

LoginMethod CurrentLoginMethod() {
    SaveSystem* save = SaveSystem::Instance();
    return save && save->loginInfo ? save->loginInfo->loginMethod : LoginMethod::None;
}

// The tabs show the stored values only once a login is recorded.
bool LoggedIn() {
    // Both parts are needed: the flag alone does not count while the login method is still None.
    SaveSystem* save = SaveSystem::Instance();
    return save && save->logined && CurrentLoginMethod() != LoginMethod::None;
}

bool InGame() {
    return SceneDeterminer::SceneType() == SceneType::Game;
}

// A drift game drives with drift handling and no assists whatever the player stored.
bool InDriftGame() {
    auto* modes = GameModeManager::Instance();
    return InGame() && modes && modes->gameMode == GameMode::DRIFT;
}

void PlaySound(ClipType clip) {
    if (auto* sfx = SFXManager::Instance()) sfx->Play(clip);
}

// Without a language manager the caller gets the literal "NAN", so a text is still shown and no
// null has to be handled.
std::string Localized(const std::string& key) {
    auto* language = LanguageManager::Instance();
    return language ? language->GetValue(key) : "NAN";
}
}  // namespace

// Instance() reports a missing screen by throwing std::runtime_error, which becomes null here. An
// exception of another type still reaches the caller.
SettingsScreen* SettingsScreen::InstanceOrNone() {
    try {
        return Instance();
    } catch (const std::runtime_error&) {
        return nullptr;
    }
}

engine::Color SettingsScreen::GetActiveOrInactiveButtonColor(bool condition) const {
    return condition ? activeButtonColor : inactiveButtonColor;
}

// ---- Options

void SettingsScreen::ChangeControl(int index) {
    auto* settings = Saved();
    // With no record nothing is stored, redrawn or announced. The other Change methods leave early
    // in the same way.
    if (!settings) return;
    using Control = SettingsPreferences::Control;
    settings->SetCarControlType(index == 2   ? Control::Tilting
                                : index == 1 ? Control::Arrows
                                             : Control::SteeringWheel);
    RefreshControlsTab();
    // Listeners receive the value read back from the settings, not the button's index, so an index
    // such as 7 reaches them as the steering wheel.
    onChangeControls.Invoke(settings->CarControlType());
}

void SettingsScreen::ChangeGasPedal(int index) {
    auto* settings = Saved();
    if (!settings) return;
    using GasPedal = SettingsPreferences::GasPedal;
    settings->SetGasPedalType(index == 1 ? GasPedal::Normal : GasPedal::Gradual);
    RefreshControlsTab();
    onChangeGasPedalType.Invoke(settings->GasPedalType());
}

// Only the drift flag is stored. Turning drift mode on greys out the ABS, ESP and TCS toggles but
// calls none of their setters, so turning it off makes the three toggles usable again with their
// own stored values on show.
void SettingsScreen::ChangeDriftMode(bool value) {
    auto* settings = Saved();
    if (!settings) return;
    settings->SetDriftModeOn(value);
    SetInteractable(ABSToggle, !value);
    SetInteractable(ESPToggle, !value);
    SetInteractable(TCSToggle, !value);
    RefreshControlsTab();
    onChangeDriftMode.Invoke(value);
}

// The block that drift mode puts on this option is on the toggle alone. A call from code, as in
// SetSpecialCase, still stores and announces the value.
void SettingsScreen::ChangeABS(bool value) {
    auto* settings = Saved();
    if (!settings) return;
    settings->SetAbsOn(value);
    RefreshControlsTab();
    onChangeABS.Invoke(value);
}

void SettingsScreen::ChangeESP(bool value) {
    auto* settings = Saved();
    if (!settings) return;
    settings->SetEspOn(value);
    RefreshControlsTab();
    onChangeESP.Invoke(value);
}

void SettingsScreen::ChangeTCS(bool value) {
    auto* settings = Saved();
    if (!settings) return;
    settings->SetTcsOn(value);
    RefreshControlsTab();
    onChangeTCS.Invoke(value);
}

void SettingsScreen::ChangeSteeringHelper(bool value) {
    auto* settings = Saved();
    if (!settings) return;
    settings->SetSteeringHelperOn(value);
    RefreshControlsTab();
    onChangeSteeringHelper.Invoke(value);
}

void SettingsScreen::ChangeGraphics(int index) {
    auto* settings = Saved();
    if (!settings) return;
    using Graphics = SettingsPreferences::GraphicsSettings;
    // The range is tested before the cast so that no number outside the four presets is stored: 3
    // is cast as it stands, while 4 or -1 becomes Medium.
    settings->SetGraphic(index >= 0 && index <= 3 ? static_cast<Graphics>(index) : Graphics::Medium);
    RefreshGraphicsTab();
    onChangeGraphicSettings.Invoke(settings->Graphic());
}

void SettingsScreen::ChangeFPS(int fps) {
    auto* settings = Saved();
    if (!settings) return;
    settings->SetFps(fps);
    RefreshGraphicsTab();
    onChangeFps.Invoke(fps);
}

void SettingsScreen::ChangeResolution(int index) {
    auto* settings = Saved();
    if (!settings) return;
    using Resolution = SettingsPreferences::Resolution;
    settings->SetResolution(index == 0 ? Resolution::Low : index == 2 ? Resolution::Max : Resolution::Medium);
    RefreshGraphicsTab();
    onChangeResolution.Invoke(settings->Resolution());
}

void SettingsScreen::ChangeSpeedUnit(int index) {
    auto* settings = Saved();
    if (!settings) return;
    using SpeedUnit = SettingsPreferences::SpeedUnit;
    settings->SetSpeedUnitType(index == 1 ? SpeedUnit::MPH : SpeedUnit::KMH);
    RefreshGameplayTab();
    if (InGame()) onChangeSpeedUnit.Invoke(settings->SpeedUnitType());
}

void SettingsScreen::ChangeTrafficOn(bool value) {
    auto* settings = Saved();
    if (!settings) return;
    settings->SetTrafficOn(value);
    RefreshGameplayTab();
    onChangeTraffic.Invoke(value);
}

void SettingsScreen::ChangeSoundOn(bool value) {
    auto* settings = Saved();
    if (!settings) return;
    // Has to be read before the store below, since afterwards the two values would match. Tapping
    // "on" while sound is already on therefore redraws the tab but raises no event.
    const bool changed = settings->SoundOn() != value;
    settings->SetSoundOn(value);
    RefreshMusicTab();
    if (changed) onChangeSoundState.Invoke();
}

void SettingsScreen::ChangeMusicOn(bool value) {
    auto* settings = Saved();
    if (!settings) return;
    const bool changed = settings->MusicOn() != value;
    settings->SetMusicOn(value);
    RefreshMusicTab();
    if (changed) onChangeMusicState.Invoke();
}

// ---- Tabs

void SettingsScreen::OpenMenuWithButtonClick(int menuIndex) {
    PlaySound(ClipType::Forward);
    OpenMenu(static_cast<MenuType>(menuIndex));
}

// The loop goes on after the match because every other entry still has to be dimmed and hidden. A
// menu that has no entry in the list leaves all pages hidden, yet is still recorded as the active
// one.
void SettingsScreen::OpenMenu(MenuType menu) {
    for (const auto& entry : menus) {
        const bool selected = entry.menu == menu;
        // Done before the page is activated, so it appears with the stored values already drawn.
        if (selected) RefreshMenu(entry.menu);
        if (entry.button)
            if (auto* image = entry.button->image())
                image->SetColor(selected ? activeMenuButtonColor : inactiveMenuButtonColor);
        if (entry.content) entry.content->SetActive(selected);
    }
    activeMenu = menu;
}

void SettingsScreen::RefreshMenu(MenuType menu) {
    switch (menu) {
        case MenuType::Controls:
            RefreshControlsTab();
            break;
        case MenuType::Graphics:
            RefreshGraphicsTab();
            break;
        case MenuType::Gameplay:
            RefreshGameplayTab();
            break;
        case MenuType::Music:
            RefreshMusicTab();
            break;
        case MenuType::Language:
            // The language buttons show their own state.
            break;
    }
}

void SettingsScreen::StyleOption(const engine::Ref<engine::ui::Button>& button, bool selected,
                                 const engine::Ref<engine::ui::Image>& icon, bool captions,
                                 const engine::Ref<engine::ui::Text>& caption) {
    if (!button) return;
    const engine::Color colour = GetActiveOrInactiveButtonColor(selected);
    if (auto* image = button->image()) image->SetColor(colour);
    if (icon) icon->SetColor(colour);
    // Options that pass false here have only the button and icon coloured; their text keeps the
    // colour it had.
    if (!captions) return;
    engine::ui::Text* text = caption ? caption.get() : button->GetComponentInChildren<engine::ui::Text>(true);
    if (text) text->SetColor(selected ? kSelectedCaption : kUnselectedCaption);
}

void SettingsScreen::RefreshControlsTab() {
    auto* settings = Saved();
    // Without a recorded login the tab keeps its present look, although the Change methods still
    // store and announce what was chosen.
    if (!settings || !LoggedIn()) return;
    using Control = SettingsPreferences::Control;
    using GasPedal = SettingsPreferences::GasPedal;
    const Control control = settings->CarControlType();
    // The three buttons are compared with one value read once, so at most one of them can be drawn
    // as selected.
    StyleOption(steeringWheelButton, control == Control::SteeringWheel, steeringWheelIcon, false);
    StyleOption(arrowsButton, control == Control::Arrows, arrowsIcon, false);
    StyleOption(gyroButton, control == Control::Tilting, gyroIcon, false);
    StyleOption(gradualGas, settings->GasPedalType() == GasPedal::Gradual, {}, false);
    StyleOption(normalGas, settings->GasPedalType() == GasPedal::Normal, {}, false);
    if (InDriftGame()) {
        // The drift game's fixed handling stays on show; the stored choices are kept for later.
        ShowState(driftToggle, true);
        for (auto* toggle : {&ABSToggle, &ESPToggle, &TCSToggle}) ShowState(*toggle, false);
    } else {
        ShowState(driftToggle, settings->DriftModeOn());
        ShowState(ABSToggle, settings->AbsOn());
        ShowState(ESPToggle, settings->EspOn());
        ShowState(TCSToggle, settings->TcsOn());
    }
    ShowState(steeringHelperToggle, settings->SteeringHelperOn());
}

void SettingsScreen::RefreshGraphicsTab() {
    auto* settings = Saved();
    if (!settings || !LoggedIn()) return;
    using Graphics = SettingsPreferences::GraphicsSettings;
    using Resolution = SettingsPreferences::Resolution;
    const Graphics graphic = settings->Graphic();
    StyleOption(ultra, graphic == Graphics::Ultra, {}, true, ultraText);
    StyleOption(high, graphic == Graphics::High, {}, true, highText);
    StyleOption(medium, graphic == Graphics::Medium, {}, true, mediumText);
    StyleOption(low, graphic == Graphics::Low, {}, true, lowText);
    // A stored rate other than 30 or 60 leaves both buttons in the unselected colours.
    StyleOption(fps30, settings->Fps() == 30, {}, true);
    StyleOption(fps60, settings->Fps() == 60, {}, true);
    const Resolution resolution = settings->Resolution();
    StyleOption(resolutionLow, resolution == Resolution::Low, {}, true);
    StyleOption(resolutionMedium, resolution == Resolution::Medium, {}, true);
    StyleOption(resolutionMax, resolution == Resolution::Max, {}, true);
}

void SettingsScreen::RefreshGameplayTab() {
    auto* settings = Saved();
    if (!settings || !LoggedIn()) return;
    using SpeedUnit = SettingsPreferences::SpeedUnit;
    StyleOption(kmh, settings->SpeedUnitType() == SpeedUnit::KMH, {}, true);
    StyleOption(mph, settings->SpeedUnitType() == SpeedUnit::MPH, {}, true);
    ShowState(trafficToggle, settings->TrafficOn());
}

void SettingsScreen::RefreshMusicTab() {
    auto* settings = Saved();
    if (!settings || !LoggedIn()) return;
    StyleOption(soundOn, settings->SoundOn(), {}, true);
    StyleOption(soundOff, !settings->SoundOn(), {}, true);
    StyleOption(musicOn, settings->MusicOn(), {}, true);
    StyleOption(musicOff, !settings->MusicOn(), {}, true);
}

// ---- Map scene rules

void SettingsScreen::SetTrafficCases(const std::function<void()>& callback) {
    auto* modes = GameModeManager::Instance();
    // Without a game mode manager the scene counts as a parking game in the city, which leads to
    // the branch that allows traffic.
    const Map map = modes ? modes->map : Map::CITY;
    const GameMode mode = modes ? modes->gameMode : GameMode::PARKING;
    // Tested before the mode, so on the racetrack the toggle is disabled in every mode. The
    // traffic system itself is neither opened nor closed by this branch.
    if (map == Map::RACETRACK) {
        SetInteractable(trafficToggle, false);
    } else if (mode == GameMode::TESTDRIVE || mode == GameMode::MULTIPLAYER || mode == GameMode::DRIFT) {
        SetInteractable(trafficToggle, false);
        if (auto* traffic = TrafficManager::Instance()) traffic->CloseTrafficSystem();
    } else {
        SetInteractable(trafficToggle, true);
        if (auto* traffic = TrafficManager::Instance()) traffic->OpenTrafficSystem();
        // Stores the value it has just read, so the setting does not change. The call is there for
        // its other effects: the tab is redrawn and the listeners hear the current state.
        if (auto* settings = Saved()) ChangeTrafficOn(settings->TrafficOn());
    }
    // Runs after the general rules and before the mountain rule, so anything it does to the
    // traffic toggle on that map can still be overridden below. An empty callback is allowed.
    if (callback) callback();

    auto* settings = Saved();
    // This rule comes last, so it has the final word on the toggle. In a free drive on the
    // mountain with High graphics, the branch above first enables the toggle and announces the
    // stored value; then the toggle is disabled and false is both stored and announced. With Ultra
    // the stored value is announced once more.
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
    // In a drift game the toggles are only locked and shown in their fixed positions. Nothing is
    // stored, so the player's own choices are still there for the next game.
    if (modes && modes->gameMode == GameMode::DRIFT && driftToggle) {
        for (auto* toggle : {&driftToggle, &ABSToggle, &ESPToggle, &TCSToggle})
            SetInteractable(*toggle, false);
        ShowState(driftToggle, true);
        for (auto* toggle : {&ABSToggle, &ESPToggle, &TCSToggle}) ShowState(*toggle, false);
        // Calls the applier directly because ChangeDriftMode(true) would also write drift mode
        // into the player's settings.
        if (auto* applier = SettingsApplier::Instance()) applier->OnChangeDriftMode(true);
    } else if (modes && driftToggle && settings) {
        // Stored values are sent through the Change methods so that listeners receive them. With
        // drift mode off and ABS on, this call first makes the three assist toggles usable, then
        // the next one announces ABS as on.
        ChangeDriftMode(settings->DriftModeOn());
        ChangeABS(settings->AbsOn());
        ChangeESP(settings->EspOn());
        ChangeTCS(settings->TcsOn());
    }
    // Applies in drift games too, since the steering helper is not part of their fixed handling.
    if (settings) ChangeSteeringHelper(settings->SteeringHelperOn());
}

// ---- Buttons

void SettingsScreen::UpdateCloudSyncButtonStatus() {
    if (!cloudSyncButton) return;
    engine::GameObject& object = cloudSyncButton->gameObject();
    const SceneType scene = SceneDeterminer::SceneType();
    const LoginMethod method = CurrentLoginMethod();
    if ((scene != SceneType::MainMenu && scene != SceneType::Game) ||
        (scene == SceneType::Game && method == LoginMethod::Guest)) {
        object.SetActive(false);
        return;
    }
    object.SetActive(true);
    if (method == LoginMethod::Guest) {
        cloudSyncButton->SetInteractable(true);
        if (cloudSyncButtonText) cloudSyncButtonText->SetText(Localized("cloudSYNC"));
        return;
    }
    cloudSyncButton->SetInteractable(false);
    if (!cloudSyncButtonText) return;
    std::string text = Localized("cloudSYNC") + " ✓";
    auto record = SaveSystem::PlayerData();
    // Ids of three characters or fewer are left out: "abc" adds no line, "abcd" does.
    if (LoggedIn() && record && record->UserID().size() > 3) text += "\nID: " + record->UserID();
    cloudSyncButtonText->SetText(text);
}

void SettingsScreen::OnClickCloudSyncButton() {
    PlaySound(ClipType::Forward);
    CloudSyncPopup::Instance()->Open(WindowData{true});
}

void SettingsScreen::OnClickCreditsButton() {
    PlaySound(ClipType::Forward);
    // The click sounds in any scene, but the credits open only from the main menu.
    if (SceneDeterminer::SceneType() == SceneType::MainMenu) CreditsScreen::Instance()->Open();
}

void SettingsScreen::OnClickPrivacyPolicyButton() {
    PlaySound(ClipType::Forward);
    engine::Application::OpenURL(androidPrivacyPolicyURL);
}

void SettingsScreen::OnClickBackButton() {
    PlaySound(ClipType::Back);
    MainScreen::Instance()->Open();
}

void SettingsScreen::OnClickInGameBackButton() {
    PlaySound(ClipType::Back);
    // Back to the pause menu, which applies its mode's rules again.
    if (PauseScreen* pause = PauseScreen::Listed()) pause->OpenPauseMenu();
    auto* modes = GameModeManager::Instance();
    // OnShow hid the banner when this screen opened. Only a free drive brings it back here; in
    // other modes it is not requested.
    if (modes && modes->gameMode == GameMode::FREEDRIVE)
        if (auto* ads = ADSManager::Instance()) ads->ShowBanner();
}

// Nothing is deleted until the player confirms; the refusal has no callback because there is
// nothing to undo. The confirming lambda captures nothing and calls a static method, so it does
// not depend on this screen still existing.
void SettingsScreen::OnClickDeleteAccountButton() {
    DialogSystem::ShowDialog(
        true, Localized("deleteAccount"), Localized("deleteAccountQuestion"), Localized("yes"),
        Localized("no"),
        [] {
            // Must finish before the scene is loaded, so that the managers starting there find the
            // new record and not the old account.
            DeleteLocalAccount();
            // From the first scene, so that every manager starts over on the empty account (the
            // active scene may be one of several the main menu is made of).
            engine::SceneManager::LoadScene(GameScenes::Startup);
        },
        nullptr);
}

void SettingsScreen::DeleteLocalAccount() {
    SaveSystem* save = SaveSystem::Instance();
    {
        // Held over the login reset and the removal of preferences and files, so code that takes
        // the same lock cannot run between these steps. The block ends before InitPlayerData,
        // which is called without this lock held.
        std::lock_guard lock(SaveSystem::lockObject());
        // First of all: no save or upload may carry the account's record from here on.
        if (save) {
            // A new object replaces the old one, so every login field returns to its default
            // without being listed here.
            save->loginInfo = std::make_shared<LoginInfo>();
            save->logined = false;
        }
        engine::Prefs::DeleteAll();
        engine::Prefs::Save();
        SaveSystem::RemoveData();
        std::error_code error;
        // LoginFileName + 1 skips the first character of the name. The rest must not begin with a
        // slash, because joining a path to an absolute one drops the directory on the left.
        const auto loginFile = engine::Application::persistentDataPath() / (SaveSystem::LoginFileName + 1);
        // The overload with an error code does not throw on a file system error, so the remaining
        // steps still run. A file that does not exist is no error and is not logged.
        std::filesystem::remove(loginFile, error);
        if (error)
            engine::Log::Error("[SettingsScreen] Could not delete " + loginFile.string() + ": " +
                               error.message());
    }
    // Comes after the files are gone, so the record cannot be filled again from the deleted data.
    if (save) save->InitPlayerData();
    // An account made later starts its server record with every field.
    SaveSystem::ForgetSyncedFields();
    engine::Log::Info("[SettingsScreen] The account on this device was deleted");
}

// ---- Lifecycle

void SettingsScreen::OnShow(const WindowData& data) {
    ScreenFadeAnimation::OnShow(data);
    UpdateCloudSyncButtonStatus();
    // The screen opens on the controls whichever tab was last in use, and this call also draws
    // that tab from the stored values.
    OpenMenu(MenuType::Controls);
    if (auto* ads = ADSManager::Instance()) ads->HideBanner();
}

void SettingsScreen::Start() {
    if (auto* applier = SettingsApplier::Instance()) {
        applier->Subscribe(*this);
        // Remembers that the subscription took place, since there may have been no applier;
        // OnDestroy relies on it.
        isSubscriedToSettingsApplier = true;
    }
    // The listener is registered under this object, and OnDestroy removes it by the same key.
    // Otherwise the button could call a lambda whose captured pointer is no longer valid.
    if (deleteAccountButton)
        deleteAccountButton->onClick.AddListener(this, [this] { OnClickDeleteAccountButton(); });
}

void SettingsScreen::OnDestroy() {
    if (deleteAccountButton) deleteAccountButton->onClick.RemoveListener(this);
    if (!isSubscriedToSettingsApplier) return;
    // The applier is looked up again because it may already be gone when the scene is torn down;
    // in that case only the flag is cleared.
    if (auto* applier = SettingsApplier::Instance()) applier->Unsubscribe(*this);
    isSubscriedToSettingsApplier = false;
}
