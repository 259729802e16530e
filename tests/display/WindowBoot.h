#pragma once
// The way into the game a player takes, frame by frame through the caller's frame function: from
// the start-up scene to the main menu, on as a guest driving the Golf in a free drive, or into the
// garage.
#include <functional>
#include <memory>
#include <string>

#include "Core/SceneDeterminer.h"
#include "Core/SceneLoader.h"
#include "Scenes/GameScenes.h"
#include "SystemsAndManagers/GameModeManager.h"
#include "SystemsAndManagers/InGameManager.h"
#include "SystemsAndManagers/SaveSystem/LoginInfo.h"
#include "SystemsAndManagers/SaveSystem/PlayerData.h"
#include "SystemsAndManagers/SaveSystem/ResetForLoginClassContainer.h"
#include "SystemsAndManagers/SaveSystem/SaveSystem.h"
#include "SystemsAndManagers/SaveSystem/SaveSystemExtensions.h"
#include "SystemsAndManagers/SaveSystem/TutorialData.h"
#include "UI/Windows/GarageScreen.h"
#include "UI/Windows/MainMenuPopupRules.h"
#include "UI/Windows/Tremjo2Popup.h"
#include "engine/core/Engine.h"
#include "engine/testing/TestWorld.h"

namespace window_boot {

inline constexpr engine::Color kPaint{0.9f, 0.1f, 0.2f, 1.0f};

// Runs frames until the main menu is up; false after 30 s of frames without it.
inline bool ToMainMenu(const std::function<void()>& frame) {
    RegisterGameScenes();
    engine::SceneManager::LoadScene(GameScenes::Startup);
    engine::SceneManager::ProcessPending();
    for (int i = 0; i < 60 * 30; ++i) {
        frame();
        if (SceneDeterminer::SceneType() == SceneType::MainMenu) return true;
    }
    return false;
}

// From the main menu: a guest who owns the Golf, painted red, starts a free drive in the city.
inline bool ToFreeDrive(const std::function<void()>& frame) {
    SaveSystem::Instance()->loginInfo->GuestLogin();
    ResetForLoginClassContainer::OnReset();
    auto data = SaveSystem::PlayerData();
    SaveSystemExtensions::UnlockCar(data->Cars(), "Golf");
    SaveSystemExtensions::SetSelectedCar(data->Cars(), "Golf");
    SaveSystemExtensions::GetCar(data->Cars(), "Golf")
        ->BodyMaterialData()
        ->SetMainColor(std::make_shared<SaveSystemDataArchitecture::SerializableColor>(kPaint));
    data->TutorialData()->SetInGameTutorialCompleted(true);
    data->TutorialData()->SetFreeDriveTutorialCompleted(true);
    auto& modes = *GameModeManager::Instance();
    modes.ChooseMode(GameModeManager::GameMode::FREEDRIVE);
    modes.ChooseMap(GameModeManager::Map::CITY);
    const std::string scene = InGameManager::GetNextSceneName(static_cast<int>(GameModeManager::Map::CITY));
    SceneLoader::Instance()->ChangeScene(scene);
    for (int i = 0; i < 60 * 30; ++i) {
        frame();
        if (engine::SceneManager::GetActiveScene().name() == scene && !SceneLoader::Instance()->isChanging())
            return InGameManager::Instance() && InGameManager::Instance()->localVehicleBehaviour;
    }
    return false;
}

// From the main menu: a level-10 guest who owns and drives the Golf, past the first run's tutorial
// and popups, in the garage of a menu loaded again. The record is set up by `arrange` first.
inline void ToGarage(engine::testing::TestWorld& world, const std::function<void()>& frame,
                     const std::function<void(SaveSystemDataArchitecture::PlayerData&)>& arrange = {}) {
    SaveSystem::Instance()->loginInfo->GuestLogin();
    ResetForLoginClassContainer::OnReset();
    auto data = SaveSystem::PlayerData();
    if (arrange) arrange(*data);
    data->SetUserLevel(10);
    data->TutorialData()->SetTutorialCompleted(true);
    SaveSystemExtensions::UnlockCar(data->Cars(), "Golf");
    SaveSystemExtensions::SetSelectedCar(data->Cars(), "Golf");
    MainMenuPopupRules::Mark(Tremjo2Popup::PreferencesKey);
    world.LoadScene(GameScenes::MainMenu);
    for (int i = 0; i < 30; ++i) frame();
    GarageScreen::Instance()->Open();
    for (int i = 0; i < 70; ++i) frame();
}

}  // namespace window_boot
