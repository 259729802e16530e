#pragma once
#include <vector>

#include "SystemsAndManagers/DailyMissionsManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

class DailyMissionsScreen;
class DailyRewardsScreen;
class MainMenuTopPanel;
class MainScreen;
class RamadanPopup;

// What an editor would have authored for the daily missions and rewards: the missions manager with
// its pool, the two screens with their rows and tiles, and the main-menu windows they talk to.
// Screens and popups are made under `parent` (a canvas) and still have to be listed in the scene's
// ScreenManager and PopupManager.
namespace DailySystemsWindows {
constexpr const char* kMissionRowTemplate = "DailyMissionsScreen/MissionRow";
constexpr int kCalendarDays = 30;

// Registers the object templates: the missions screen's row.
void RegisterTemplates();

// The authored pool: the kinds of mission that some part of the game reports, with their targets.
std::vector<DailyMissionsManager::Mission> MissionPool();
// The manager on an object of its own that survives scene changes.
DailyMissionsManager& AddDailyMissionsManager(engine::Scene& scene);

MainScreen& BuildMainScreen(engine::GameObject& parent);
DailyMissionsScreen& BuildDailyMissionsScreen(engine::GameObject& parent);
DailyRewardsScreen& BuildDailyRewardsScreen(engine::GameObject& parent, int days = kCalendarDays);
MainMenuTopPanel& BuildMainMenuTopPanel(engine::GameObject& parent);
RamadanPopup& BuildRamadanPopup(engine::GameObject& parent);
}  // namespace DailySystemsWindows
