#pragma once
// The main menu as a player who owns and drives the Golf reaches it: the game boots, the guest's
// record gets money, gold, a level that opens every tuning category and the finished tutorial, and
// the main menu is loaded again for that player. Buttons are clicked by their scene paths.
#include <gtest/gtest.h>

#include <string>

#include "Car/CarBehaviour.h"
#include "Car/CarCustomizationApplier.h"
#include "Car/VehicleController.h"
#include "Core/Initializer.h"
#include "Core/SceneDeterminer.h"
#include "MainMenu/GarageManager.h"
#include "Scenes/GameScenes.h"
#include "SystemsAndManagers/SaveSystem/PlayerData.h"
#include "SystemsAndManagers/SaveSystem/ResetForLoginClassContainer.h"
#include "SystemsAndManagers/SaveSystem/SaveSystem.h"
#include "SystemsAndManagers/SaveSystem/SaveSystemExtensions.h"
#include "SystemsAndManagers/SaveSystem/TutorialData.h"
#include "UI/Windows/GarageScreen.h"
#include "UI/Windows/Tremjo2Popup.h"
#include "engine/core/Engine.h"
#include "engine/platform/Prefs.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace garage_testing {

constexpr const char* kScreen = "Canvas/Screens/GarageScreen/Content/";
constexpr const char* kYes = "Canvas/CurrencyTransaction/PurchaseRequestPopup/Panel/YesButton";
constexpr const char* kNo = "Canvas/CurrencyTransaction/PurchaseRequestPopup/Panel/NoButton";
constexpr const char* kMenus = "Canvas/Screens/GarageScreen/Content/TuningMenus/";
constexpr int kCash = 5'000'000;
constexpr int kGold = 50'000;

struct GarageWorld {
    static constexpr const char* kCarId = "Golf";
    engine::testing::TestWorld world;
    bool booted = false;

    explicit GarageWorld(bool ownsGolf = true) {
        RegisterGameScenes();
        world.LoadScene(GameScenes::Startup);
        booted = world.RunUntil([] { return SceneDeterminer::SceneType() == SceneType::MainMenu; }, 30);
        if (!booted) return;
        SaveSystem::Instance()->loginInfo->GuestLogin();
        ResetForLoginClassContainer::OnReset();
        auto data = Data();
        data->SetCash(kCash);
        data->SetGold(kGold);
        data->SetUserLevel(10);
        data->TutorialData()->SetTutorialCompleted(true);
        data->TutorialData()->SetInGameTutorialCompleted(true);
        data->TutorialData()->SetFreeDriveTutorialCompleted(true);
        // The sequel's advertisement, which opens once for a player past the tutorial, seen.
        engine::Prefs::SetInt(Tremjo2Popup::PreferencesKey, 1);
        if (ownsGolf) {
            SaveSystemExtensions::UnlockCar(data->Cars(), kCarId);
            SaveSystemExtensions::SetSelectedCar(data->Cars(), kCarId);
        }
        world.LoadScene(GameScenes::MainMenu);
        world.RunFor(0.5f);
    }

    static std::shared_ptr<SaveSystemDataArchitecture::PlayerData> Data() { return SaveSystem::PlayerData(); }
    static SaveSystemExtensions::CarPtr Record(const std::string& id) {
        return SaveSystemExtensions::GetCar(Data()->Cars(), id);
    }

    // Clicks as a player would; false when the button did not take the click.
    bool Click(const std::string& path) { return world.Find<engine::ui::Button>(path).Click(); }
    bool ClickScreen(const std::string& path) { return Click(std::string(kScreen) + path); }
    std::string Text(const std::string& path) { return world.Find<engine::ui::Text>(path).text(); }
    // A click and the fades it starts.
    bool ClickAndWait(const std::string& path, float seconds = 1.2f) {
        const bool took = Click(path);
        world.RunFor(seconds);
        return took;
    }

    bool OpenGarage() {
        if (!ClickAndWait("Canvas/Screens/MainScreen/Content/GarageButton")) return false;
        return GarageScreen::Instance()->isOpen;
    }
    bool Pay() { return ClickAndWait(kYes, 0.2f); }

    static GarageManager& Garage() { return *GarageManager::Instance(); }
    static GarageScreen& Screen() { return *GarageScreen::Instance(); }
    static std::string Shown() {
        auto& garage = Garage();
        return garage.currentHoveredCar ? garage.currentHoveredCar->CarId() : "";
    }
    static CarBehaviour& ShownCar() { return *Garage().currentHoveredCar->CarBehaviour(); }
    static VehicleController& ShownController() { return *ShownCar().CarController(); }
};

}  // namespace garage_testing
