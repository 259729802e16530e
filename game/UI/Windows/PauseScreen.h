#pragma once
#include "UI/Windows/ScreenBase.h"
#include "engine/core/GameObject.h"
#include "engine/core/RuntimeLocal.h"

// The pause menu of every game mode: it mutes the game, stops game time where the mode allows it
// (not in multiplayer, where it holds the advert countdown instead, nor in a test drive, whose
// clock the hub stops while the menu is open), hides the mini-map and shows the buttons that fit
// the mode. Resuming undoes all of it.
class PauseScreen : public ScreenBase<PauseScreen> {
public:
    // The mode-dependent buttons; the skip-level object carries a button.
    engine::Ref<engine::GameObject> restartButton, leaveEventButton, skipLevelButton;
    // True while the pause menu is open.
    static inline engine::RuntimeLocal<bool> isPaused{false};

    // The game's pause button, and the settings screen's way back to the game.
    void OpenPauseMenu();
    void ClosePauseMenu();
    void OnClickResumeButton();
    // The settings screen; time and volume stay as the pause menu set them.
    void OnClickSettingsButton();
    // The pause screen listed in the scene's screen manager, or none.
    static PauseScreen* Listed();
    // A result or fail screen that opens over the pause menu closes it first.
    static void CloseIfPaused();
    // The global volume the sound settings ask for: 1 with music or sound on, else 0.
    static float SettingsVolume();

    void Awake() override;
};
