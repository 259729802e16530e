#pragma once
// The main menu as the daily missions and rewards see it: the windows, the top bar, the managers,
// a save record, a date server and a device three hours east of UTC.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Core/CurrencyTransaction.h"
#include "Core/Initializer.h"
#include "Core/SceneDeterminer.h"
#include "Native/ADSManager.h"
#include "Native/PluginCenter.h"
#include "Scenes/DailySystemsWindows.h"
#include "Scenes/GameScenes.h"
#include "SystemsAndManagers/DailyMissionsManager.h"
#include "SystemsAndManagers/DialogSystem.h"
#include "SystemsAndManagers/LanguageManager.h"
#include "SystemsAndManagers/MainMenuTutorialManager.h"
#include "SystemsAndManagers/RemoteConfigManager.h"
#include "SystemsAndManagers/SaveSystem/PlayerData.h"
#include "SystemsAndManagers/WindowTemplates.h"
#include "UI/MainMenu/MainMenuTopPanel.h"
#include "UI/Windows/DailyMissionsScreen.h"
#include "UI/Windows/DailyRewardsScreen.h"
#include "UI/Windows/MainScreen.h"
#include "UI/Windows/PopupManager.h"
#include "UI/Windows/RamadanPopup.h"
#include "UI/Windows/ScreenManager.h"
#include "engine/core/Engine.h"
#include "engine/http/HttpClient.h"
#include "engine/platform/DeviceClock.h"
#include "engine/services/AdMediation.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/SystemsAndManagers/DateServer.h"
#include "game/SystemsAndManagers/PlayerRecordFixture.h"

struct DailySystemsMenu {
    using RewardDay = RemoteData::DailyRewardDay;

    struct Options {
        std::string serverTime = "2024-05-01T09:00:00Z";  // 12:00 on the device
        std::optional<std::string> storedDate{};
        int counter = 0;
        bool claimed = false;
        bool loggedIn = true;
        bool tutorialCompleted = true;
        bool season = false;
        // The main menu holds the seasonal popup.
        bool ramadanPopup = true;
        std::map<int, RewardDay> days{};
        // The missions drawn from; the authored pool when none.
        std::optional<std::vector<DailyMissionsManager::Mission>> pool{};
        bool missionsOnline = true;
        // Every request fails with this status when it is not 200.
        int replyStatus = 200;
        // A main-menu tutorial running (the test may end it through `tutorial`).
        bool tutorialRunning = false;
        bool adAgent = true;
        // The device's clock; the system's when none.
        std::optional<engine::DeviceClock::UtcTime> deviceNow{};
    };

    engine::testing::TestWorld world;
    DateServer server;
    std::shared_ptr<SaveSystemDataArchitecture::PlayerData> record;
    SaveSystemWithRecord* save = nullptr;
    DailyMissionsManager* missions = nullptr;
    ScreenManager* screens = nullptr;
    MainScreen* mainScreen = nullptr;
    DailyMissionsScreen* missionsScreen = nullptr;
    DailyRewardsScreen* rewards = nullptr;
    MainMenuTopPanel* panel = nullptr;
    RamadanPopup* ramadan = nullptr;
    LanguageManager* language = nullptr;
    MainMenuTutorialManager* tutorial = nullptr;

    DailySystemsMenu() : DailySystemsMenu(Options{}) {}
    explicit DailySystemsMenu(Options o) {
        engine::Settings::Set("utcOffsetMinutes", "180");
        engine::Settings::Set("dailyMissionsDateHost", server.Host() + "/DUNVEX");
        engine::Settings::Set("dailyRewardsDateHost", server.Host());
        Initializer::Initialized = true;
        SceneDeterminer::SetSceneType(SceneType::MainMenu);
        RegisterGameTemplates();
        if (o.deviceNow) engine::DeviceClock::SetUtcNow(*o.deviceNow);
        if (!o.adAgent) engine::services::AdMediation::SetAgent(nullptr);
        if (o.replyStatus == 200)
            server.Answer(o.serverTime);
        else
            server.AnswerBody("", o.replyStatus);

        record = std::make_shared<SaveSystemDataArchitecture::PlayerData>();
        auto daily = record->DailySystemsData();
        daily->SetOldPlayDateForRewards(o.storedDate);
        daily->SetPlayedDayCountForRewards(o.counter);
        daily->SetCollectedTodaysReward(o.claimed);
        record->TutorialData()->SetTutorialCompleted(o.tutorialCompleted);
        {
            engine::DeferAwake defer;
            auto& scene = world.scene();
            scene.CreateObject("PluginCenter").AddComponent<PluginCenter>();
            auto& config = scene.CreateObject("RemoteConfigManager").AddComponent<RemoteConfigManager>();
            config.remoteData.SetRamadanEventActive(o.season);
            for (auto& [day, row] : o.days) config.remoteData.DailyRewards().Set(day, row);
            save = &scene.CreateObject("SaveSystem").AddComponent<SaveSystemWithRecord>();
            scene.CreateObject("CurrencyTransaction").AddComponent<CurrencyTransaction>();
            scene.CreateObject("ADSManager").AddComponent<ADSManager>();
            language = &scene.CreateObject("LanguageManager").AddComponent<LanguageManager>();
            if (o.tutorialRunning) {
                tutorial =
                    &scene.CreateObject("MainMenuTutorialManager").AddComponent<MainMenuTutorialManager>();
                tutorial->isTutorialActive = true;
            }
            missions = &DailySystemsWindows::AddDailyMissionsManager(scene);
            if (o.pool) missions->missions = *o.pool;

            auto& canvas = scene.CreateObject("Canvas");
            canvas.AddComponent<engine::ui::Canvas>();
            mainScreen = &DailySystemsWindows::BuildMainScreen(canvas);
            missionsScreen = &DailySystemsWindows::BuildDailyMissionsScreen(canvas);
            rewards = &DailySystemsWindows::BuildDailyRewardsScreen(canvas);
            if (o.ramadanPopup) ramadan = &DailySystemsWindows::BuildRamadanPopup(canvas);
            panel = &DailySystemsWindows::BuildMainMenuTopPanel(canvas);
            auto& back = canvas.CreateChild("BackButton");
            engine::ui::RectTransform::Of(back).SetSizeDelta({100, 100});
            back.AddComponent<engine::ui::Image>();
            auto& managers = scene.CreateObject("Managers");
            screens = &managers.AddComponent<ScreenManager>();
            screens->screens = {mainScreen, missionsScreen, rewards};
            screens->backButton = &back.AddComponent<engine::ui::Button>();
            auto& popups = managers.AddComponent<PopupManager>();
            if (ramadan) popups.popups = {ramadan};
        }
        save->StartWith(record, o.loggedIn);
        language->LoadSystem();
        world.Step();
        if (o.missionsOnline) missions->CheckInternetAndDate();
        Arrive();
        Settle();
    }

    void Arrive() {
        engine::http::HttpClient::WaitIdle();
        world.Step();
    }
    void OpenRewards() {
        panel->OnClickDailyRewardsButton();
        Settle();
    }
    // Lets the window fades end.
    void Settle() { world.RunFor(0.5f); }

    SaveSystemDataArchitecture::DailySystemsData& Daily() { return *record->DailySystemsData(); }
    DailyRewardUI& Tile(int day) { return *rewards->dailyRewards.at(static_cast<size_t>(day - 1)); }
    bool Framed(int day) { return Tile(day).frame->gameObject().activeSelf(); }
    float Alpha(int day) { return Tile(day).canvasGroup->alpha(); }
    std::string Caption() {
        return rewards->collectRewardsButton->GetComponentInChildren<engine::ui::Text>(true)->text();
    }
    std::string Text(const std::string& key) { return language->GetValue(key); }
    DailyMissionsManager::ActiveMission* MissionOf(DailyMissionsManager::MissionType type) {
        for (auto& m : missions->activeMissions)
            if (m->Type() == type) return m.get();
        return nullptr;
    }
};
