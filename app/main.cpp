// curbside: the game. Runs the engine loop on the real clock from the start-up scene.
#include <CLI/CLI.hpp>
#include <chrono>
#include <csignal>
#include <iostream>
#include <thread>

#include "Scenes/GameScenes.h"
#include "SystemsAndManagers/InGameConsoleSwitch.h"
#include "engine/core/Engine.h"
#include "engine/input/ClickDriver.h"
#include "engine/kits/DebugConsole.h"
#include "engine/runtime/EngineRuntime.h"
#include "engine/services/LocalSignInService.h"

namespace {
// Ctrl-C or a termination request leaves the game the way quitting does.
volatile std::sig_atomic_t stopRequested = 0;
void OnStopSignal(int) {
    stopRequested = 1;
}
}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Curbside: a car-driving game"};
    std::string dataDir;
    double seconds = 0;
    bool showVersion = false;
    std::string signInId;
    std::string signInName;
    std::vector<std::string> clicks;
    app.add_option("--data-dir", dataDir, "Folder for the save files and preferences");
    app.add_option("--sign-in-id", signInId,
                   "Player id the game-services sign-in answers with (no id: the sign-in fails)");
    app.add_option("--sign-in-name", signInName, "Display name the game-services sign-in answers with");
    app.add_option("--seconds", seconds, "Quit after this many seconds of real time (0: run until quit)")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--click", clicks,
                   "Click the button at this object name or path once it takes input (repeatable, in order); "
                   "headless play, e.g. --click GuestLoginButton");
    app.add_flag("--version", showVersion, "Print the version and exit");
    CLI11_PARSE(app, argc, argv);

    if (showVersion) {
        std::cout << "curbside " << engine::Application::version() << "\n";
        return 0;
    }
    engine::Runtime::Options options;
    options.dataPath = dataDir;
    engine::EngineRuntime runtime(options);
    if (!signInId.empty()) engine::Settings::Set(engine::services::LocalSignInService::IdSetting, signInId);
    if (!signInName.empty())
        engine::Settings::Set(engine::services::LocalSignInService::NameSetting, signInName);

    engine::Log::Info("Curbside " + engine::Application::version() + ", data folder " +
                      engine::Application::persistentDataPath().string());
    RegisterGameScenes();
    // The in-game debug console rides along from the start; the switch takes it away again at the
    // first scene load unless the debug settings keep it.
    auto& persistent = engine::SceneManager::DontDestroyOnLoadScene();
    persistent.CreateObject("InGameDebugConsole").AddComponent<engine::DebugConsole>();
    InGameConsoleSwitch::Initialize();
    // Headless input: each button is clicked as a player would, once it is shown and takes input.
    if (!clicks.empty())
        persistent.CreateObject("ClickDriver").AddComponent<engine::input::ClickDriver>(clicks);
    engine::SceneManager::LoadScene(GameScenes::Startup);
    engine::SceneManager::ProcessPending();

    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    auto last = start;
    while (!engine::Application::quitRequested() && !stopRequested) {
        int fps = engine::Application::targetFrameRate();
        auto frame = std::chrono::duration<double>(1.0 / (fps > 0 ? fps : 60));
        auto now = Clock::now();
        engine::Loop::RunFrame(std::chrono::duration<double>(now - last).count());
        last = now;
        if (seconds > 0 && std::chrono::duration<double>(Clock::now() - start).count() >= seconds) break;
        std::this_thread::sleep_until(now + std::chrono::duration_cast<Clock::duration>(frame));
    }
    runtime.Quit();
    engine::Log::Info("Curbside stopped");
    return 0;
}
