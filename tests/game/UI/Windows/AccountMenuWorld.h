#pragma once
// The main menu as the game reaches it, against a real web server on 127.0.0.1: the managers the
// splash makes (save system, web-server client, languages, dialogs...) and then the main-menu
// scene. The server's request lines are kept so that a test can tell what reached it.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "Core/Initializer.h"
#include "Core/SceneDeterminer.h"
#include "Scenes/GameScenes.h"
#include "Scenes/PersistentManagers.h"
#include "SystemsAndManagers/DialogSystem.h"
#include "SystemsAndManagers/LanguageManager.h"
#include "SystemsAndManagers/MainMenuTutorialManager.h"
#include "SystemsAndManagers/SaveSystem/PlayerData.h"
#include "SystemsAndManagers/SaveSystem/SaveSystem.h"
#include "UI/Windows/CloudSyncPopup.h"
#include "Utilities/EncryptionAndDecryption.h"
#include "engine/core/Engine.h"
#include "engine/core/Settings.h"
#include "engine/core/TaskPool.h"
#include "engine/http/HttpClient.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "server/TestServer.h"

namespace account_testing {

// The server's log of requests: one line per request ("POST /DUNVEX/SaveSystem.php Event=GetData ...").
class ServerLog {
public:
    web::WebServer::Options Options() {
        web::WebServer::Options options;
        options.logRequests = true;
        options.log = [this](std::string_view line) {
            std::lock_guard lock(mutex_);
            lines_.emplace_back(line);
        };
        return options;
    }
    // How many requests named this event ("GetData", "SyncPlayerData", "ApplyPromo"...).
    int Count(const std::string& event) const {
        std::lock_guard lock(mutex_);
        return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const std::string& line) {
            return line.find("Event=" + event + " ") != std::string::npos;
        }));
    }

    bool Contains(const std::string& fragment) const {
        std::lock_guard lock(mutex_);
        return std::any_of(lines_.begin(), lines_.end(),
                           [&](const std::string& line) { return line.find(fragment) != std::string::npos; });
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

// One run of the game on a fresh data folder (unless the files are written before Start).
struct AccountMenuWorld {
    engine::testing::TestWorld world;
    ServerLog& log;
    web::testing::TestServer& server;
    SaveSystem* save = nullptr;

    AccountMenuWorld(ServerLog& serverLog, web::testing::TestServer& webServer)
        : log(serverLog), server(webServer) {
        engine::Settings::Set("webServerBaseUrl", server.server->BaseUrl());
        engine::Settings::Set("dailyRewardsDateHost", "http://127.0.0.1:" + std::to_string(server.port));
        RegisterGameScenes();
        Initializer::Initialized = true;
    }

    // What the splash does: the managers that outlive the scenes, the login file and (for a
    // recorded login) the record file loaded; then the main menu.
    void Start() {
        {
            engine::DeferAwake wakeOnceWired;
            AddSplashManagers(world.scene());
        }
        save = SaveSystem::Instance();
        world.Step();
        save->LoadLoginInfo();
        if (save->loginInfo->loginMethod != LoginInfo::LoginMethod::None) save->LoadDataFromLocal();
        LanguageManager::Instance()->Init();
        SceneDeterminer::SetSceneType(SceneType::MainMenu);
        world.LoadScene(GameScenes::MainMenu);
        Settle();
    }

    // Runs worker tasks, queued main-thread work and HTTP replies until all is quiet.
    void Settle(int rounds = 8) {
        for (int i = 0; i < rounds; ++i) {
            engine::TaskPool::WaitIdle();
            engine::http::HttpClient::WaitIdle();
            world.Step();
        }
    }
    bool SettleUntil(const std::function<bool()>& condition, int frames = 60) {
        for (int i = 0; i < frames && !condition(); ++i) {
            engine::TaskPool::WaitIdle();
            engine::http::HttpClient::WaitIdle();
            world.Step();
        }
        return condition();
    }

    // A login (or the deletion of the account) starts the game again from its first scene: runs, in
    // frames of a tenth of a second, until the object of the old menu is gone and the main menu is
    // back; false when either did not happen in time.
    template <typename T>
    bool WaitForRestart(const engine::Ref<T>& oldMenuObject, float seconds = 30) {
        auto runUntil = [&](const std::function<bool()>& condition) {
            for (float waited = 0; waited < seconds && !condition(); waited += 0.1f) {
                engine::TaskPool::WaitIdle();
                engine::http::HttpClient::WaitIdle();
                world.Step(0.1f);
            }
            return condition();
        };
        if (!runUntil([&] { return !oldMenuObject; })) return false;
        if (!runUntil([] { return engine::SceneManager::GetActiveScene().name() == "MainMenu"; }))
            return false;
        Settle();
        return true;
    }
    // Clicks a login button of the cloud-sync popup and waits for the menu the login restarts to.
    bool LogInWith(const std::string& buttonPath) {
        engine::Ref<CloudSyncPopup> popup(CloudSyncPopup::Instance());
        return Click(buttonPath) && WaitForRestart(popup);
    }

    // A new player's first main menu runs the tutorial's walk: the player clicks the garage, buys
    // the first car, and clicks drive and the parking mode as the instructor points at them.
    bool WalkThroughTheTutorial() {
        auto* tutorial = MainMenuTutorialManager::Instance();
        if (!tutorial || !tutorial->isTutorialActive) return true;
        for (const char* path :
             {"GarageButton", "Canvas/Screens/GarageScreen/Content/ActionButtons/BuyButton",
              "Canvas/CurrencyTransaction/PurchaseRequestPopup/Panel/YesButton", "DriveButton",
              "ParkingModeButton"}) {
            const bool clicked = world.RunUntil(
                [path] {
                    engine::GameObject* object = engine::GameObject::Find(path);
                    auto* button = object ? object->GetComponent<engine::ui::Button>() : nullptr;
                    return button && button->Click();
                },
                10);
            if (!clicked) {
                ADD_FAILURE() << "the tutorial's walk did not take a click on " << path;
                return false;
            }
        }
        return Record()->TutorialData()->TutorialCompleted();
    }

    // Clicks the button at a path as a player would; false when it did not take the click.
    bool Click(const std::string& path) { return world.Find<engine::ui::Button>(path).Click(); }
    void Type(const std::string& path, const std::string& text) {
        auto& field = world.Find<engine::ui::InputField>(path);
        field.SetText("");
        field.Type(text);
    }

    static std::shared_ptr<SaveSystemDataArchitecture::PlayerData> Record() {
        return SaveSystem::PlayerData();
    }
    LoginInfo::LoginMethod Method() const { return save->loginInfo->loginMethod; }
    // The key's text in the player's language; a key missing from the table fails the test.
    static std::string Localized(const std::string& key) {
        const std::string text = LanguageManager::Instance()->GetValue(key);
        EXPECT_NE(text, "NAN") << key;
        return text;
    }
    static bool LoadingShown() {
        auto* dialogs = DialogSystem::Instance();
        return dialogs && dialogs->LoadingArea && dialogs->LoadingArea->activeSelf();
    }
    // The texts of the notices showing now.
    static std::vector<std::string> Notices() {
        std::vector<std::string> texts;
        if (auto* dialogs = DialogSystem::Instance())
            for (const auto& notice : dialogs->NotifyList)
                if (notice && notice->gameObject().activeSelf() && notice->Content)
                    texts.push_back(notice->Content->text());
        return texts;
    }
    static Dialog* OpenDialog() {
        if (auto* dialogs = DialogSystem::Instance())
            for (const auto& dialog : dialogs->DialogList)
                if (dialog && dialog->gameObject().activeSelf()) return dialog.get();
        return nullptr;
    }

    std::filesystem::path DataFile() const { return world.DataPath() / "Data.json"; }
    std::string SavedRecordText() const {
        std::ifstream in(DataFile(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::string plain;
        if (!EncryptionAndDecryption::TryDecrypt(text.str(), plain)) return "";
        return plain;
    }
};

}  // namespace account_testing
