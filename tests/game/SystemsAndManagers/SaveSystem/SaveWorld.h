#pragma once
// A test world with the objects the save system works with: the main-thread dispatcher, the
// analytics hub and the save system itself (and, on request, the web-server client).

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Native/PluginCenter.h"
#include "SystemsAndManagers/SaveSystem/PlayerData.h"
#include "SystemsAndManagers/SaveSystem/SaveSystem.h"
#include "Utilities/EncryptionAndDecryption.h"
#include "Utilities/MainThreadDispatcher.h"
#include "WebServer/WebServerCommunication.h"
#include "engine/core/Engine.h"
#include "engine/core/Settings.h"
#include "engine/core/TaskPool.h"
#include "engine/http/HttpClient.h"
#include "engine/services/AnalyticsLog.h"
#include "engine/testing/TestWorld.h"

namespace save_testing {

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The names of the files in a folder whose name begins with the prefix.
inline std::vector<std::string> FilesStartingWith(const std::filesystem::path& folder,
                                                  const std::string& prefix) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0) names.push_back(name);
    }
    return names;
}

inline int EventCount(const std::string& name) {
    return static_cast<int>(engine::services::AnalyticsLog::Events("engine", name).size());
}

struct SaveWorld {
    engine::testing::TestWorld world;
    MainThreadDispatcher* dispatcher = nullptr;
    PluginCenter* hub = nullptr;
    SaveSystem* save = nullptr;
    WebServerCommunication* web = nullptr;

    // Files written before the save system wakes are what it finds at start.
    explicit SaveWorld(bool withSaveSystem = true) {
        dispatcher = &world.scene().CreateObject("MainThreadDispatcher").AddComponent<MainThreadDispatcher>();
        hub = &world.scene().CreateObject("PluginCenter").AddComponent<PluginCenter>();
        if (withSaveSystem) AddSaveSystem();
        Settle();
    }

    SaveSystem& AddSaveSystem() {
        save = &world.scene().CreateObject("SaveSystem").AddComponent<SaveSystem>();
        world.Step();
        return *save;
    }

    WebServerCommunication& AddWebClient(const std::string& baseUrl) {
        engine::Settings::Set(WebServerCommunication::BaseUrlSetting, baseUrl);
        web = &world.scene().CreateObject("WebServerCommunication").AddComponent<WebServerCommunication>();
        world.Step();
        return *web;
    }

    // Runs the worker tasks, the queued main-thread work and the HTTP replies until all is quiet.
    void Settle(int rounds = 6) {
        for (int i = 0; i < rounds; ++i) {
            engine::TaskPool::WaitIdle();
            engine::http::HttpClient::WaitIdle();
            world.Step();
        }
    }

    // Steps frames until the game time has reached the given seconds (passing them by at most a
    // hair).
    void AdvanceTo(double seconds) {
        while (engine::Time::timeAsDouble() < seconds) {
            const double left = seconds - engine::Time::timeAsDouble();
            world.Step(static_cast<float>(left > 0.25 ? 0.25 : (left < 1e-6 ? 1e-6 : left)));
        }
    }

    // Lets workers finish between frames until the condition holds (at most `frames` frames).
    bool SettleUntil(const std::function<bool()>& condition, int frames = 20) {
        for (int i = 0; i < frames && !condition(); ++i) {
            engine::TaskPool::WaitIdle();
            engine::http::HttpClient::WaitIdle();
            world.Step();
        }
        return condition();
    }

    // Steps frames, letting workers finish, until something outside the game has happened (a
    // request reached a server); waits a little on the wall clock between frames for it.
    bool StepUntil(const std::function<bool()>& condition, int frames = 2500) {
        for (int i = 0; i < frames && !condition(); ++i) {
            engine::TaskPool::WaitIdle();
            world.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return condition();
    }

    // Both files loaded (none there), a record made and a login recorded.
    void LogIn(LoginInfo::LoginMethod method, const std::string& id = "") {
        save->LoadLoginInfo();
        save->LoadDataFromLocal();
        SaveSystem::PlayerData();
        switch (method) {
            case LoginInfo::LoginMethod::PlayGames:
                save->loginInfo->PlayGamesLogin(id);
                break;
            case LoginInfo::LoginMethod::GameCenter:
                save->loginInfo->GameCenterLogin(id);
                break;
            case LoginInfo::LoginMethod::Guest:
                save->loginInfo->GuestLogin();
                break;
            case LoginInfo::LoginMethod::None:
                break;
        }
    }

    std::filesystem::path DataFile() const { return world.DataPath() / "Data.json"; }
    std::filesystem::path LoginFile() const { return world.DataPath() / "LoginInfo.json"; }

    static std::string Enciphered(const std::string& text) { return *EncryptionAndDecryption::Encrypt(text); }
    static std::string Deciphered(const std::filesystem::path& path) {
        std::string plain;
        if (!EncryptionAndDecryption::TryDecrypt(ReadFile(path), plain)) return "<not deciphered>";
        return plain;
    }
};

}  // namespace save_testing
