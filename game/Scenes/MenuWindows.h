#pragma once
// The main menu's navigation: the main screen's buttons, the mode choice, the free-drive maps, the
// parking level map, the drift level list, the free rewards, the name popup, the top bar's name,
// counters and buttons, and the first visit's tutorial over them.
#include <vector>

#include "UI/Windows/WindowBase.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

class MainScreen;
class MainMenuTopPanel;

namespace MenuWindows {

struct Built {
    // To be listed with the screen and popup managers.
    std::vector<WindowBase*> screens;
    std::vector<WindowBase*> popups;
};

// The screens under screenRoot, the popups under popupRoot, and the main screen's and top bar's
// buttons that lead to them.
Built BuildMenu(engine::GameObject& screenRoot, engine::GameObject& popupRoot, MainScreen& mainScreen,
                MainMenuTopPanel& topPanel);

// The tutorial over the canvas, pointing at the main screen's garage and drive buttons, the mode
// screen's parking button and the first parking level; the back button is the canvas's.
void AddMainMenuTutorial(engine::GameObject& canvas, engine::GameObject& screenRoot, MainScreen& mainScreen,
                         engine::ui::Button& backButton);

}  // namespace MenuWindows
