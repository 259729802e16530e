#pragma once
// A game in a map scene, as a player reaches it: the game boots, a guest who owns and drives the
// Golf (painted a colour of the test's own) chooses a game in the menus, and the loading screen
// brings up the map. A recorder on the hub's lists notes what the hub asks its partners for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Car/CarBehaviour.h"
#include "Car/CarCustomizationApplier.h"
#include "Core/SceneDeterminer.h"
#include "Core/SceneLoader.h"
#include "Game/DriftLevel.h"
#include "Game/ParkingLevel.h"
#include "Scenes/GameScenes.h"
#include "SystemsAndManagers/GameModeManager.h"
#include "SystemsAndManagers/InGameManager.h"
#include "SystemsAndManagers/InGamePartner.h"
#include "SystemsAndManagers/SaveSystem/LoginInfo.h"
#include "SystemsAndManagers/SaveSystem/PlayerData.h"
#include "SystemsAndManagers/SaveSystem/ResetForLoginClassContainer.h"
#include "SystemsAndManagers/SaveSystem/SaveSystem.h"
#include "SystemsAndManagers/SaveSystem/SaveSystemExtensions.h"
#include "engine/core/Engine.h"
#include "engine/core/Templates.h"
#include "engine/render/Material.h"
#include "engine/testing/TestWorld.h"

// Notes what the hub asks its partners for: it fills the hub's lists as it wakes, before the hub
// starts the game, and keeps no partner place of its own (the map scene fills them all).
class HubRecorder : public engine::Component {
public:
    std::vector<std::string> calls;
    std::vector<std::string> times;
    std::vector<float> testDriveTimes;
    std::vector<std::string> reasons;
    std::vector<int> scores;

    bool Called(const std::string& what) const { return Count(what) > 0; }
    int Count(const std::string& what) const {
        int n = 0;
        for (const auto& c : calls) n += c == what;
        return n;
    }

    void Awake() override {
        if (InGameManager* hub = InGameManager::Instance()) SubscribeInGameManager(*hub);
    }
    void OnDestroy() override {
        if (InGameManager* hub = InGameManager::Instance()) UnsubscribeInGameManager(*hub);
    }
    void SubscribeInGameManager(InGameManager& hub) {
        hub.closeAllControllerButtons.Add(this, [this] { calls.push_back("closeAllControllerButtons"); });
        hub.openAllButtons.Add(this, [this] { calls.push_back("openAllButtons"); });
        hub.openExceptExtraButtons.Add(this, [this] { calls.push_back("openExceptExtraButtons"); });
        hub.openStartKillEngineButton.Add(
            this, [this](CarBehaviour&) { calls.push_back("openStartKillEngineButton"); });
        hub.closeStartKillEngineButton.Add(
            this, [this](CarBehaviour&) { calls.push_back("closeStartKillEngineButton"); });
        hub.showParkingInterface.Add(this, [this] { calls.push_back("showParkingInterface"); });
        hub.showDriftInterface.Add(this, [this](int goal) { scores.push_back(goal); });
        hub.openParkingLevelCompletedScreen.Add(this,
                                                [this](const std::string& time) { times.push_back(time); });
        hub.openDriftLevelCompletedScreen.Add(this, [this](int score, const std::string& time) {
            scores.push_back(score);
            times.push_back(time);
        });
        hub.parkingChangeFailReasonText.Add(this, [this](const std::string& r) { reasons.push_back(r); });
        hub.driftChangeFailReasonText.Add(this, [this](const std::string& r) { reasons.push_back(r); });
        hub.openParkingAndDriftFailScreen.Add(this,
                                              [this] { calls.push_back("openParkingAndDriftFailScreen"); });
        hub.closeDriftInterface.Add(this, [this] { calls.push_back("closeDriftInterface"); });
        hub.startTestDrive.Add(this, [this](float t) { testDriveTimes.push_back(t); });
        hub.openTestDriveCompletedscreen.Add(
            this, [this](VehicleController&, const std::shared_ptr<const CarInfo>&) {
                calls.push_back("openTestDriveCompletedscreen");
            });
    }
    void UnsubscribeInGameManager(InGameManager& hub) {
        for (auto* list : {&hub.closeAllControllerButtons, &hub.openAllButtons, &hub.openExceptExtraButtons})
            list->Remove(this);
        hub.openStartKillEngineButton.Remove(this);
        hub.closeStartKillEngineButton.Remove(this);
        hub.showParkingInterface.Remove(this);
        hub.showDriftInterface.Remove(this);
        hub.openParkingLevelCompletedScreen.Remove(this);
        hub.openDriftLevelCompletedScreen.Remove(this);
        hub.parkingChangeFailReasonText.Remove(this);
        hub.driftChangeFailReasonText.Remove(this);
        hub.openParkingAndDriftFailScreen.Remove(this);
        hub.closeDriftInterface.Remove(this);
        hub.startTestDrive.Remove(this);
        hub.openTestDriveCompletedscreen.Remove(this);
    }
};

struct MapGame {
    using GameMode = GameModeManager::GameMode;
    using Map = GameModeManager::Map;
    static constexpr const char* kCarId = "Golf";
    static constexpr engine::Color kPaint{0.9f, 0.1f, 0.2f, 1.0f};
    // Where the test's parking and drift levels put the car: a city street and the mountain road.
    static constexpr engine::Vector3 kLevelStart{60, 0.05f, -4};

    engine::testing::TestWorld world;
    HubRecorder* recorder = nullptr;
    engine::Object listener;  // owns the fixture's scene-load handler

    // Boots to the main menu and plays as a guest who owns and selected the Golf.
    MapGame() {
        RegisterGameScenes();
        world.LoadScene(GameScenes::Startup);
        booted = world.RunUntil([] { return SceneDeterminer::SceneType() == SceneType::MainMenu; }, 30);
        if (!booted) return;
        SaveSystem::Instance()->loginInfo->GuestLogin();
        ResetForLoginClassContainer::OnReset();
        auto data = SaveSystem::PlayerData();
        SaveSystemExtensions::UnlockCar(data->Cars(), kCarId);
        SaveSystemExtensions::SetSelectedCar(data->Cars(), kCarId);
        auto car = SaveSystemExtensions::GetCar(data->Cars(), kCarId);
        car->BodyMaterialData()->SetMainColor(
            std::make_shared<SaveSystemDataArchitecture::SerializableColor>(kPaint));
        data->TutorialData()->SetInGameTutorialCompleted(true);
        data->TutorialData()->SetFreeDriveTutorialCompleted(true);
        RegisterLevels();
        engine::SceneManager::sceneLoaded.Add(listener, [this](engine::Scene& scene, engine::LoadSceneMode) {
            if (scene.name().rfind("Map_", 0) == 0)
                recorder = &scene.CreateObject("HubRecorder").AddComponent<HubRecorder>();
        });
    }
    ~MapGame() { engine::SceneManager::sceneLoaded.Remove(listener); }

    // Parking and drift levels as the level generators will make them: a spawn point.
    static void RegisterLevels() {
        engine::Templates::Register("ParkingLevels/Level_1", [](engine::Scene& scene) -> engine::GameObject& {
            auto& level = scene.CreateObject("Level_1");
            auto& start = level.CreateChild("SpawnPoint");
            start.transform().SetPositionAndRotation(kLevelStart, engine::Quaternion::Euler(0, 90, 0));
            level.AddComponent<ParkingLevel>().spawnTransform = &start.transform();
            return level;
        });
        engine::Templates::Register(
            "DriftLevels/Drift_Level_1", [](engine::Scene& scene) -> engine::GameObject& {
                auto& level = scene.CreateObject("Drift_Level_1");
                auto& start = level.CreateChild("SpawnPoint");
                start.transform().SetPositionAndRotation(kLevelStart, engine::Quaternion::Euler(0, 90, 0));
                auto& drift = level.AddComponent<DriftLevel>();
                drift.spawnTransform = &start.transform();
                drift.scoreGoal = 5000;
                return level;
            });
    }

    // Chooses the game as the menus do and loads its map through the loading screen.
    bool Play(GameMode mode, Map map, int levelIndex = 0) {
        if (!booted) return false;
        auto& modes = *GameModeManager::Instance();
        modes.ChooseMode(mode);
        modes.ChooseMap(map);
        modes.SetLevelIndex(levelIndex);
        modes.SetReward(Cost(500, Currency::Money));
        modes.SetExpReward(40);
        modes.testDriveCarId = kCarId;
        modes.testDriveTime = 3;
        const std::string scene = InGameManager::GetNextSceneName(static_cast<int>(map));
        SceneLoader::Instance()->ChangeScene(scene);
        return world.RunUntil(
            [&] {
                return engine::SceneManager::GetActiveScene().name() == scene &&
                       !SceneLoader::Instance()->isChanging();
            },
            30);
    }

    InGameManager& hub() { return *InGameManager::Instance(); }
    CarBehaviour* car() { return hub().localVehicleBehaviour.get(); }
    std::shared_ptr<SaveSystemDataArchitecture::PlayerData> data() { return SaveSystem::PlayerData(); }

    bool booted = false;
};
