/*
 * Switches the game between play and pause. Opening changes to this screen, mutes the sound, stops
 * the clock or the advert countdown by game mode, picks the buttons and sets isPaused last;
 * closing reads the mode again to release what was held. The flag is static, so CloseIfPaused can
 * test it without a screen at hand.
 */
#include "UI/Windows/PauseScreen.h"

#include "Game/InGameEventManager.h"
#include "Game/MiniMapManager.h"
#include "Native/MultiplayerAdManager.h"
#include "Sound/SFXManager.h"
#include "SystemsAndManagers/GameModeManager.h"
#include "SystemsAndManagers/SaveSystem/PlayerData.h"
#include "SystemsAndManagers/SaveSystem/SaveSystem.h"
#include "SystemsAndManagers/SaveSystem/SettingsData.h"
#include "UI/Windows/SettingsScreen.h"
#include "Utilities/Extensions.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"

namespace {
using GameMode = GameModeManager::GameMode;

void ShowMiniMap(bool show) {
    if (MiniMapManager* map = MiniMapManager::Instance(); map && map->mainCanvas)
        map->mainCanvas->SetEnabled(show);
}

void Show(const engine::Ref<engine::GameObject>& object, bool show) {
    if (object) object->SetActive(show);
}

void HoldAdCountdown(bool hold) {
    if (auto* countdown = MultiplayerAdManager::Instance()) countdown->isPaused = hold;
}
}  // namespace

// The static flag outlives the screen object, so a new pause screen clears what an earlier one may
// have left set.
void PauseScreen::Awake() {
    isPaused = false;
}

// Without a player record or its settings the result is 1, so missing data does not silence the
// game. With data, 0 needs both music and sound to be off.
float PauseScreen::SettingsVolume() {
    auto data = SaveSystem::PlayerData();
    auto settings = data ? data->SettingsData() : nullptr;
    if (!settings) return 1;
    return settings->MusicOn() || settings->SoundOn() ? 1.0f : 0.0f;
}

void PauseScreen::OpenPauseMenu() {
    Open();
    ShowMiniMap(false);
    if (auto* sounds = SFXManager::Instance()) sounds->Play(ClipType::Forward);
    engine::audio::AudioListener::SetVolume(0);
    GameModeManager* modes = GameModeManager::Instance();
    // Without a mode manager the menu behaves as in parking, which stops the clock.
    const GameMode mode = modes ? modes->gameMode : GameMode::PARKING;
    switch (mode) {
        case GameMode::MULTIPLAYER:
            Show(restartButton, true);
            Show(leaveEventButton, false);
            Show(skipLevelButton, false);
            HoldAdCountdown(true);
            break;
        case GameMode::FREEDRIVE: {
            InGameEventManager* events = InGameEventManager::Instance();
            engine::Time::SetTimeScale(0);
            Show(restartButton, true);
            // Leaving is offered only while an event is being played, that is, while its value is
            // not 0.
            Show(leaveEventButton, events && events->currentlyPlayingEvent != 0);
            Show(skipLevelButton, false);
            break;
        }
        case GameMode::PARKING:
        case GameMode::DRIFT: {
            engine::Time::SetTimeScale(0);
            Show(restartButton, true);
            Show(leaveEventButton, false);
            Show(skipLevelButton, true);
            // Skipping needs a following level in the list of the current mode: at levelIndex 4
            // the button can be pressed only if index 5 exists. It stays visible either way.
            auto* button = skipLevelButton ? skipLevelButton->GetComponent<engine::ui::Button>() : nullptr;
            if (button && modes) {
                const auto& maps =
                    mode == GameMode::PARKING ? modes->parkingLevelMaps : modes->driftLevelMaps;
                button->SetInteractable(Extensions::HaveIndex(maps, modes->levelIndex + 1));
            }
            break;
        }
        case GameMode::TESTDRIVE:
            break;
    }
    isPaused = true;
}

void PauseScreen::ClosePauseMenu() {
    ShowContent(false);
    ShowMiniMap(true);
    // Outside multiplayer, and also without a mode manager, the time scale returns to 1, which
    // matches the parking default taken at opening.
    GameModeManager* modes = GameModeManager::Instance();
    if (modes && modes->gameMode == GameMode::MULTIPLAYER)
        HoldAdCountdown(false);
    else
        engine::Time::SetTimeScale(1);
    engine::audio::AudioListener::SetVolume(SettingsVolume());
    isPaused = false;
}

void PauseScreen::OnClickResumeButton() {
    ClosePauseMenu();
}

void PauseScreen::OnClickSettingsButton() {
    SettingsScreen::Instance()->Open();
}

// The cast also accepts a class derived from PauseScreen, unlike Instance(), which wants the exact
// type.
PauseScreen* PauseScreen::Listed() {
    if (auto* screens = ScreenManager::Instance())
        for (const auto& screen : screens->screens)
            if (auto* pause = dynamic_cast<PauseScreen*>(screen.get())) return pause;
    return nullptr;
}

// Does nothing when the game is not paused, so callers need no check of their own. With no pause
// screen listed only the flag is cleared; time scale and volume stay as they are.
void PauseScreen::CloseIfPaused() {
    if (!isPaused.get()) return;
    if (PauseScreen* pause = Listed())
        pause->ClosePauseMenu();
    else
        isPaused = false;
}
