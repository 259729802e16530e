#pragma once
// The main menu as the daily missions and rewards see it: the splash's managers and the main-menu
// scene as the game builds them, a save record, a date server and a device three hours east of UTC.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Core/Initializer.h"
#include "Core/SceneDeterminer.h"
#include "Scenes/GameScenes.h"
#include "Scenes/PersistentManagers.h"
#include "SystemsAndManagers/DailyMissionsManager.h"
#include "SystemsAndManagers/DialogSystem.h"
#include "SystemsAndManagers/LanguageManager.h"
#include "SystemsAndManagers/MainMenuTutorialManager.h"
#include "SystemsAndManagers/RemoteConfigManager.h"
#include "SystemsAndManagers/SaveSystem/PlayerData.h"
#include "SystemsAndManagers/SaveSystem/SaveSystem.h"
#include "UI/MainMenu/MainMenuTopPanel.h"
#include "UI/Windows/DailyMissionsScreen.h"
#include "UI/Windows/DailyRewardsScreen.h"
#include "UI/Windows/MainMenuPopupRules.h"
#include "UI/Windows/MainScreen.h"
#include "UI/Windows/RamadanPopup.h"
#include "UI/Windows/ScreenManager.h"
#include "UI/Windows/Tremjo2Popup.h"
#include "engine/core/Engine.h"
#include "engine/http/HttpClient.h"
#include "engine/platform/DeviceClock.h"
#include "engine/services/AdMediation.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Text.h"
#include "game/SystemsAndManagers/DateServer.h"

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
        // False: the menu loses its seasonal popup once built.
        bool ramadanPopup = true;
        std::map<int, RewardDay> days{};
        // The missions drawn from; the authored pool when none.
        std::optional<std::vector<DailyMissionsManager::Mission>> pool{};
        bool missionsOnline = true;
        // Every request fails with this status when it is not 200.
        int replyStatus = 200;
        // False: the menu loses its tutorial once built (a record whose tutorial is not completed
        // otherwise starts it; the test may end it through `tutorial`).
        bool tutorial = true;
        bool adAgent = true;
        // The device's clock; the system's when none.
        std::optional<engine::DeviceClock::UtcTime> deviceNow{};
    };

    engine::testing::TestWorld world;
    DateServer server;
    std::shared_ptr<SaveSystemDataArchitecture::PlayerData> record;
    SaveSystem* save = nullptr;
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
        RegisterGameScenes();
        if (o.deviceNow) engine::DeviceClock::SetUtcNow(*o.deviceNow);
        if (!o.adAgent) engine::services::AdMediation::SetAgent(nullptr);
        if (o.replyStatus == 200)
            server.Answer(o.serverTime);
        else
            server.AnswerBody("", o.replyStatus);

        {
            engine::DeferAwake wakeOnceWired;
            AddSplashManagers(world.scene());
        }
        // As after the splash loaded an empty data folder; signed in as a guest when asked, so that
        // the record is saved.
        save = SaveSystem::Instance();
        save->LoadLoginInfo();
        save->LoadDataFromLocal();
        if (o.loggedIn) save->loginInfo->GuestLogin();
        record = SaveSystem::PlayerData();
        auto daily = record->DailySystemsData();
        daily->SetOldPlayDateForRewards(o.storedDate);
        daily->SetPlayedDayCountForRewards(o.counter);
        daily->SetCollectedTodaysReward(o.claimed);
        record->TutorialData()->SetTutorialCompleted(o.tutorialCompleted);
        auto& config = *RemoteConfigManager::Instance();
        config.remoteData.SetRamadanEventActive(o.season);
        for (auto& [day, row] : o.days) config.remoteData.DailyRewards().Set(day, row);
        missions = DailyMissionsManager::Instance();
        if (o.pool) missions->missions = *o.pool;
        language = LanguageManager::Instance();
        language->LoadSystem();

        // A returning player: the sequel's one-time popup has had its showing.
        MainMenuPopupRules::Mark(Tremjo2Popup::PreferencesKey);

        world.LoadScene(GameScenes::MainMenu);
        screens = ScreenManager::Instance();
        mainScreen = MainScreen::Instance();
        missionsScreen = DailyMissionsScreen::Instance();
        rewards = DailyRewardsScreen::Instance();
        panel = MainMenuTopPanel::Instance();
        ramadan = RamadanPopup::Instance();
        tutorial = MainMenuTutorialManager::Instance();
        if (!o.ramadanPopup) {
            engine::DestroyImmediate(&ramadan->gameObject());
            ramadan = nullptr;
        }
        if (!o.tutorial) {
            engine::DestroyImmediate(&tutorial->gameObject());
            tutorial = nullptr;
        }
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
