#pragma once
// The game as a player starts it: booted from its first scene on a fresh data folder, played as a
// guest from the cloud-sync popup (which starts the game again), then driven by clicks. Every
// wait runs the real frame loop on the test's manual clock.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "Core/SceneDeterminer.h"
#include "Core/SceneLoader.h"
#include "Scenes/GameScenes.h"
#include "SystemsAndManagers/GameModeManager.h"
#include "SystemsAndManagers/RemoteData.h"
#include "SystemsAndManagers/SaveSystem/PlayerData.h"
#include "SystemsAndManagers/SaveSystem/SaveSystem.h"
#include "SystemsAndManagers/SaveSystem/SaveSystemExtensions.h"
#include "UI/Windows/CloudSyncPopup.h"
#include "Utilities/EncryptionAndDecryption.h"
#include "Utilities/Extensions.h"
#include "engine/core/Engine.h"
#include "engine/core/TaskPool.h"
#include "engine/http/HttpClient.h"
#include "engine/platform/Files.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"

namespace played_game {

inline constexpr const char* kGuestButton = "Canvas/Popups/CloudSyncPopup/Content/Panel/GuestLoginButton";

struct PlayedGame {
    engine::testing::TestWorld world;

    PlayedGame() { RegisterGameScenes(); }

    // The device's cached copy of the game data (what the last fetched configuration left), with
    // the seasons switched as given; write it before Boot.
    void CacheGameData(bool easter, bool ramadan) {
        RemoteData data;
        data.SetEasterEventActive(easter);
        data.SetRamadanEventActive(ramadan);
        auto text = EncryptionAndDecryption::Encrypt(Extensions::SerializeSaveSystemObject(data));
        ASSERT_TRUE(text);
        engine::Files::WriteAllAtomic(world.DataPath() / "RemoteConfigData.json", *text);
    }

    // Steps the frame loop (tenth-of-a-second frames) with the worker tasks and HTTP replies
    // finishing between frames, until the condition holds.
    bool RunUntil(const std::function<bool()>& condition, float seconds = 30) {
        for (float waited = 0; waited < seconds && !condition(); waited += 0.1f) {
            engine::TaskPool::WaitIdle();
            engine::http::HttpClient::WaitIdle();
            world.Step(0.1f);
        }
        return condition();
    }
    void Run(float seconds) {
        RunUntil([] { return false; }, seconds);
    }
    static bool InMainMenu() {
        return SceneDeterminer::SceneType() == SceneType::MainMenu &&
               engine::SceneManager::GetActiveScene().name() == "MainMenu";
    }

    // From the first scene to the main menu.
    bool Boot() {
        world.LoadScene(GameScenes::Startup);
        if (!RunUntil(InMainMenu)) return false;
        Run(0.5f);
        return true;
    }
    // The old menu goes away and the game comes back to its main menu.
    template <typename T>
    bool Restarted(const engine::Ref<T>& oldMenuObject) {
        if (!RunUntil([&] { return !oldMenuObject; })) return false;
        if (!RunUntil(InMainMenu)) return false;
        Run(0.5f);
        return true;
    }
    // Boots the game and plays as a guest.
    bool BootAsGuest() {
        if (!Boot()) return false;
        engine::Ref<CloudSyncPopup> popup(CloudSyncPopup::Instance());
        return Click(kGuestButton) && Restarted(popup);
    }
    // The next start of the main menu, as after coming back from a game.
    void NextStart() {
        world.LoadScene(GameScenes::MainMenu);
        Run(0.5f);
    }
    // Into a map scene through the loading screen, for a game of the given mode, with a car.
    bool EnterMap(const std::string& scene, GameModeManager::Map map, GameModeManager::GameMode mode) {
        GameModeManager::Instance()->map = map;
        GameModeManager::Instance()->gameMode = mode;
        auto cars = Record()->Cars();
        SaveSystemExtensions::UnlockCar(cars, "Golf");
        SaveSystemExtensions::SetSelectedCar(cars, "Golf");
        SceneLoader::Instance()->ChangeScene(scene);
        if (!RunUntil([&] {
                return SceneDeterminer::SceneType() == SceneType::Game &&
                       engine::SceneManager::GetActiveScene().name() == scene;
            }))
            return false;
        Run(0.5f);
        return true;
    }

    // A click as a player's: false when the widget at the path did not take it.
    bool Click(const std::string& path) {
        bool taken = world.Find<engine::ui::Button>(path).Click();
        Run(0.5f);
        return taken;
    }
    bool Flip(const std::string& path) {
        bool taken = world.Find<engine::ui::Toggle>(path).Click();
        Run(0.2f);
        return taken;
    }

    static std::shared_ptr<SaveSystemDataArchitecture::PlayerData> Record() {
        return SaveSystem::PlayerData();
    }
    static SaveSystemDataArchitecture::SettingsData& Saved() { return *Record()->SettingsData(); }
    std::filesystem::path File(const std::string& name) const { return world.DataPath() / name; }
};

}  // namespace played_game
