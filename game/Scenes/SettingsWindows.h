#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

class CreditsScreen;
class EasterPopup;
class MainScreen;
class PopupManager;
class RateUsPopup;
class ScreenManager;
class SettingsScreen;
class Tremjo2Popup;

// What an editor would have authored for the settings screen (with its five tabs) and for the
// popups that open themselves in the main menu: the Easter egg game, the sequel and the rate-us
// popups.
namespace SettingsWindows {

// The map scenes' screen has its own back button to the game and offers neither credits nor the
// deletion of the account.
SettingsScreen& BuildSettingsScreen(engine::GameObject& parent, bool inMapScene);
CreditsScreen& BuildCreditsScreen(engine::GameObject& parent);
EasterPopup& BuildEasterPopup(engine::GameObject& parent);
Tremjo2Popup& BuildTremjo2Popup(engine::GameObject& parent);
RateUsPopup& BuildRateUsPopup(engine::GameObject& parent);

// The main menu's settings and credits screens, listed with its screens, with the main screen's
// settings button; and its three self-opening popups, listed with its popups and drawn under the
// popups already made under `popupRoot`.
void AddToMainMenu(engine::GameObject& screenRoot, engine::GameObject& popupRoot, MainScreen& mainScreen,
                   ScreenManager& screens, PopupManager& popups);
// The map scenes' settings screen on a canvas of its own, listed in the scene's screen manager
// (made when the scene has none); the pause menu opens it.
void AddToMapScene(engine::Scene& scene);

}  // namespace SettingsWindows
