#include "UI/Windows/FreeDriveMapSelectionScreen.h"

#include "Core/SceneLoader.h"
#include "UI/MainMenu/MenuHelpers.h"
#include "UI/Windows/ModeSelectionScreen.h"

using Map = GameModeManager::Map;

void FreeDriveMapSelectionScreen::BeginFreeDrive(Map map, const std::string& sceneName) {
    MenuHelpers::Play(ClipType::Forward);
    auto& modes = engine::Ref<GameModeManager>(GameModeManager::Instance()).deref();
    modes.gameMode = GameModeManager::GameMode::FREEDRIVE;
    modes.map = map;
    modes.levelIndex = 0;
    modes.levelReward.reset();
    engine::Ref<SceneLoader>(SceneLoader::Instance()).deref().ChangeScene(sceneName);
}

void FreeDriveMapSelectionScreen::ChooseFreeDrive_City() {
    BeginFreeDrive(Map::CITY, "Map_City");
}

void FreeDriveMapSelectionScreen::ChooseFreeDrive_Mountain() {
    BeginFreeDrive(Map::MOUNTAIN, "Map_Mountain");
}

void FreeDriveMapSelectionScreen::ChooseFreeDrive_Racetrack() {
    BeginFreeDrive(Map::RACETRACK, "Map_RaceTrack");
}

void FreeDriveMapSelectionScreen::OnClickBackButton() {
    MenuHelpers::Play(ClipType::Back);
    ModeSelectionScreen::Instance()->Open();
}
