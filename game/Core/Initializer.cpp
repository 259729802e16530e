#include "Core/Initializer.h"

#include <clocale>
#include <locale>
#include <stdexcept>

#include "Core/SceneDeterminer.h"
#include "SystemsAndManagers/DialogSystem.h"
#include "SystemsAndManagers/LanguageManager.h"
#include "Utilities/Extensions.h"
#include "engine/core/Application.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/platform/Screen.h"
#include "engine/realtime/RealtimeSettings.h"

std::string Initializer::RealtimeAppId() {
    return engine::Settings::GetString("realtimeAppId");
}

std::string Initializer::GetMarketUrl(bool isDirect) {
    const std::string id = engine::Application::identifier();
    if (isDirect) return "market://details?id=" + id;
    return engine::Settings::GetString("storeWebPage", "https://play.google.com/store/apps/details?id=") +
           id + "&hl=en";
}

void Initializer::Awake() {
    engine::Time::SetTimeScale(1);
    SceneDeterminer::SetSceneType(SceneType::Initializer);
    engine::Screen::SetSleepTimeout(engine::Screen::NeverSleep);

    // Every number and date of the process is written and read the en-US way: the classic locale
    // has the same decimal point and no digit grouping in the C and C++ formatting functions.
    try {
        std::locale::global(std::locale::classic());
        if (!std::setlocale(LC_ALL, "C")) throw std::runtime_error("setlocale");
    } catch (const std::exception&) {
        throw std::runtime_error("Initializer.Awake Thread.CurrentThread null");
    }

    // Once per run: a restart of the game (after a login or the deletion of the account) finds the
    // screen already resized by the settings and must keep the size the device started with.
    if (OriginalScreenWidth <= 0 || OriginalScreenHeight <= 0) {
        OriginalScreenWidth = engine::Screen::width();
        OriginalScreenHeight = engine::Screen::height();
    }

    if (engine::Resources::Exists("AndroidOBBExistChecker")) {
        auto* settings = engine::realtime::RealtimeSettings::Instance();
        if (!settings) throw std::runtime_error("Initializer.Awake RealtimeSettings is missing");
        if (!settings->appSettings)
            throw std::runtime_error("Initializer.Awake RealtimeSettings.AppSettings is missing");
        settings->appSettings->appIdRealtime = RealtimeAppId();
        Initialized = true;
        engine::SceneManager::LoadScene("SplashScreen");
    } else {
        ShowExpansionDataMissing();
    }
}

void Initializer::ShowExpansionDataMissing() {
    // The expansion data is not installed: the start-up scene stays, nothing else loads, and the
    // player can only fetch the game again from the store or quit.
    try {
        if (!LanguageManager::Instance()) {
            auto& manager =
                gameObject().scene().CreateObject("LanguageManager").AddComponent<LanguageManager>();
            manager.Init();
            LanguageManager::SetInstance(&manager);
        }
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("Initializer.Awake LanguageManager : ") + e.what());
    }
    try {
        LanguageManager* language = LanguageManager::Instance();
        DialogSystem::ShowDialog(
            false, language->GetValue("error"), language->GetValue("obbExtensionNotFound"),
            language->GetValue("download"), language->GetValue("close"),
            [] { engine::Application::OpenURL(GetMarketUrl(true)); }, [] { Extensions::Quit(); });
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("Initializer.Awake DialogSystem : ") + e.what());
    }
}
