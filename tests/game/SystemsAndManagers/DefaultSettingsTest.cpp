/*
 * Tests the step that fills a new player's record: balances, level, settings and a graphics preset
 * chosen from the device readings. The fixture builds the managers with nobody logged in, so a
 * test can alter the device, the remote balances or the authored defaults first, then log in as a
 * guest and call SetPlayerDefaultData(). PlayedBefore() marks a record that the step has written,
 * and a later call leaves such a record alone unless test mode is on. The last part checks the
 * graphics choice by itself, for a table of devices.
 */
#include <gtest/gtest.h>

#include "Car/CarDatabase.h"
#include "Core/CurrencyTransaction.h"
#include "Core/Initializer.h"
#include "Scenes/DailySystemsWindows.h"
#include "SystemsAndManagers/DebugSettings.h"
#include "SystemsAndManagers/DefaultSettings.h"
#include "SystemsAndManagers/RemoteConfigManager.h"
#include "SystemsAndManagers/RemoteData.h"
#include "SystemsAndManagers/SaveSystem/IResettableForLogin.h"
#include "SystemsAndManagers/SaveSystem/LoginInfo.h"
#include "SystemsAndManagers/SaveSystem/PlayerData.h"
#include "SystemsAndManagers/SaveSystem/ResetForLoginClassContainer.h"
#include "SystemsAndManagers/SaveSystem/SaveSystem.h"
#include "UI/MainMenu/MainMenuTopPanel.h"
#include "engine/core/Engine.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/SystemsAndManagers/SaveSystem/ChangeFlag.h"

namespace {

using Graphics = SettingsPreferences::GraphicsSettings;

struct Device {
    int processors;
    int graphicsMB;
    int systemMB;
};

void UseDevice(Device device) {
    engine::DeviceInfo::SetProcessorCount(device.processors);
    engine::DeviceInfo::SetGraphicsMemorySize(device.graphicsMB);
    engine::DeviceInfo::SetSystemMemorySize(device.systemMB);
}

// The managers the first-run step reaches, as the splash scene holds them, after start-up ran.
struct FirstRun : ::testing::Test {
    engine::testing::TestWorld world;
    SaveSystem* saveSystem = nullptr;
    DefaultSettings* defaults = nullptr;

    FirstRun() {
        Initializer::Initialized = true;
        UseDevice({4, 512, 2048});
        auto& scene = world.scene();
        scene.CreateObject("RemoteConfigManager").AddComponent<RemoteConfigManager>();
        saveSystem = &scene.CreateObject("SaveSystem").AddComponent<SaveSystem>();
        // Adding this component can already run the step; with no login yet it writes nothing, and
        // the record stays unwritten for the test.
        defaults = &scene.CreateObject("DefaultSettings").AddComponent<DefaultSettings>();
    }

    std::shared_ptr<SaveSystemDataArchitecture::PlayerData> Record() { return SaveSystem::PlayerData(); }
    // A failed ASSERT in a helper returns from the helper only, so the calling test would carry
    // on.
    void LogInAsGuest() {
        saveSystem->loginInfo = std::make_shared<LoginInfo>();
        saveSystem->loginInfo->GuestLogin();
        ASSERT_TRUE(saveSystem->logined);
    }
    // The main menu's top bar with its level label, showing level 0 until something redraws it.
    engine::ui::Text& AddTopPanelLevelLabel() {
        auto& canvas = world.scene().CreateObject("Canvas");
        canvas.AddComponent<engine::ui::Canvas>();
        auto& panel = DailySystemsWindows::BuildMainMenuTopPanel(canvas);
        // 0 matches neither level the tests expect, 1 or 50, so either text proves a redraw.
        panel.levelText->SetText("0");
        return *panel.levelText;
    }
    // Turns on only the master switch. Each test picks the single overrides itself, and a value
    // without its override keeps the normal default, such as 10 gold when only setCash is on.
    DebugSettings& TestMode() {
        DebugSettings* debug = DebugSettings::Instance();
        debug->testMode = true;
        return *debug;
    }
};

TEST_F(FirstRun, ASmallDeviceStartsWithTheDefaultBalancesLevelsAndSettings) {
    LogInAsGuest();
    defaults->SetPlayerDefaultData();

    auto data = Record();
    EXPECT_EQ(data->Cash(), 22000);
    EXPECT_EQ(data->Gold(), 10);
    EXPECT_EQ(data->UserLevel(), 1);
    EXPECT_EQ(data->ExpData()->TotalExp(), 0);
    EXPECT_EQ(data->ExpData()->CurrentExp(), 0);
    EXPECT_EQ(data->ExpData()->NextLevelExp(), 100);
    EXPECT_EQ(data->LevelSystemData()->UnlockedParkingLevelCount(), 0);
    EXPECT_EQ(data->LevelSystemData()->UnlockedDriftLevelCount(), 0);
    EXPECT_TRUE(data->Cars()->empty());
    const auto& settings = data->SettingsData();
    EXPECT_EQ(settings->Graphic(), Graphics::Low);
    EXPECT_EQ(settings->Fps(), 60);
    EXPECT_TRUE(settings->TrafficOn());
    EXPECT_FALSE(settings->DriftModeOn());
    EXPECT_TRUE(settings->AbsOn() && settings->EspOn() && settings->TcsOn() && settings->SteeringHelperOn());
    EXPECT_TRUE(settings->MusicOn() && settings->SoundOn());
    EXPECT_EQ(settings->CarControlType(), SettingsPreferences::Control::SteeringWheel);
    EXPECT_EQ(settings->GasPedalType(), SettingsPreferences::GasPedal::Gradual);
    EXPECT_EQ(settings->SpeedUnitType(), SettingsPreferences::SpeedUnit::KMH);
    EXPECT_TRUE(data->OtherData()->PlayedBefore());
}

TEST_F(FirstRun, ALargeDeviceGetsTheUltraPresetAndTheAuthoredChoices) {
    // The component already exists here, so this only works because the readings are taken when
    // the step runs, not when the object wakes.
    UseDevice({12, 4096, 16384});
    defaults->defaultControl = SettingsPreferences::Control::Tilting;
    defaults->defaultMusic = SettingsPreferences::Music::Off;
    defaults->defaultFPS = 30;
    defaults->defaultESP = false;
    LogInAsGuest();
    defaults->SetPlayerDefaultData();

    const auto& settings = Record()->SettingsData();
    EXPECT_EQ(settings->Graphic(), Graphics::Ultra);
    EXPECT_EQ(settings->CarControlType(), SettingsPreferences::Control::Tilting);
    EXPECT_FALSE(settings->MusicOn());
    EXPECT_TRUE(settings->SoundOn());
    EXPECT_EQ(settings->Fps(), 30);
    EXPECT_FALSE(settings->EspOn());
    EXPECT_EQ(Record()->Cash(), 22000);
}

TEST_F(FirstRun, ASecondRunLeavesTheRecordAlone) {
    LogInAsGuest();
    defaults->SetPlayerDefaultData();
    auto data = Record();
    data->SetCash(150);
    data->SetUserLevel(7);
    data->SettingsData()->SetTrafficOn(false);
    // These readings would give Ultra, so Low at the end shows that the second run did not choose
    // a preset again.
    UseDevice({12, 4096, 16384});

    EXPECT_FALSE(RaisesFlag([&] { defaults->SetPlayerDefaultData(); }));
    EXPECT_EQ(data->Cash(), 150);
    EXPECT_EQ(data->UserLevel(), 7);
    EXPECT_FALSE(data->SettingsData()->TrafficOn());
    EXPECT_EQ(data->SettingsData()->Graphic(), Graphics::Low);
}

// Walks through the states that must block the step: no login at all, a fresh LoginInfo without a
// login, and logined set while the login record names nobody.
TEST_F(FirstRun, NothingIsWrittenBeforeAPlayerLogsIn) {
    defaults->SetPlayerDefaultData();
    saveSystem->loginInfo = std::make_shared<LoginInfo>();
    defaults->SetPlayerDefaultData();
    EXPECT_FALSE(Record()->OtherData()->PlayedBefore());
    EXPECT_EQ(Record()->Cash(), 0);

    // Logged in, but the login record says nobody: still nothing.
    saveSystem->logined = true;
    defaults->SetPlayerDefaultData();
    EXPECT_FALSE(Record()->OtherData()->PlayedBefore());

    // The blocked calls must not use up the first run: a real login afterwards still gets its
    // data.
    LogInAsGuest();
    defaults->SetPlayerDefaultData();
    EXPECT_TRUE(Record()->OtherData()->PlayedBefore());
}

TEST_F(FirstRun, NothingIsWrittenWithoutStartUpOrWithoutASaveSystem) {
    LogInAsGuest();
    Initializer::Initialized = false;
    defaults->SetPlayerDefaultData();
    EXPECT_FALSE(Record()->OtherData()->PlayedBefore());

    Initializer::Initialized = true;
    engine::Destroy(&saveSystem->gameObject());
    // The step completes the destruction, so Instance() is null before the last call is tried.
    world.Step();
    ASSERT_EQ(SaveSystem::Instance(), nullptr);
    EXPECT_NO_THROW(defaults->SetPlayerDefaultData());
}

TEST_F(FirstRun, ARemoteStartingBalanceAlreadyInPlaceCounts) {
    RemoteData::Instance().SetInitialMoney(35000);
    RemoteData::Instance().SetInitialGold(25);
    LogInAsGuest();
    defaults->SetPlayerDefaultData();
    EXPECT_EQ(Record()->Cash(), 35000);
    EXPECT_EQ(Record()->Gold(), 25);
}

TEST_F(FirstRun, TheBalancesAreWrittenWithoutACurrencyEvent) {
    int events = 0;
    engine::Object listener;
    CurrencyTransaction::OnCurrencyUpdate.Add(listener, [&](int, int, Currency) { ++events; });
    LogInAsGuest();
    defaults->SetPlayerDefaultData();
    EXPECT_EQ(Record()->Cash(), 22000);
    EXPECT_EQ(events, 0);
}

TEST_F(FirstRun, TheObjectWritesTheDataWhenItWakesAfterALogin) {
    LogInAsGuest();
    auto& late = world.scene().CreateObject("LateDefaults");
    // With the fixture's component gone, the write can come only from the new one, and it must
    // happen inside AddComponent, as no step or direct call follows.
    engine::Destroy(&defaults->gameObject());
    world.Step();
    late.AddComponent<DefaultSettings>();
    EXPECT_TRUE(Record()->OtherData()->PlayedBefore());
}

// A manager that notes what it saw of the record when the login reset reached it.
class ResetWatcher : public IResettableForLogin {
public:
    bool sawFirstRunData = false;
    void RegisterForLogin() override { ResetForLoginClassContainer::Add(this); }
    void OnResetForLogin() override {
        // Read inside the callback: once OnReset() has returned, the flag would be true whichever
        // came first.
        sawFirstRunData = SaveSystem::PlayerData()->OtherData()->PlayedBefore();
    }
};

TEST_F(FirstRun, ALoginResetWritesTheFirstRunDataBeforeTheManagersReset) {
    ResetWatcher watcher;
    watcher.RegisterForLogin();
    LogInAsGuest();
    // SetPlayerDefaultData() isn't called here; the reset itself has to find the DefaultSettings
    // object and run the step.
    ResetForLoginClassContainer::OnReset();
    EXPECT_TRUE(watcher.sawFirstRunData);
    EXPECT_EQ(Record()->Cash(), 22000);
}

TEST_F(FirstRun, ALoginResetWithoutDefaultSettingsOnlyResetsTheManagers) {
    ResetWatcher watcher;
    watcher.RegisterForLogin();
    LogInAsGuest();
    engine::Destroy(&defaults->gameObject());
    world.Step();
    ResetForLoginClassContainer::OnReset();
    EXPECT_FALSE(watcher.sawFirstRunData);
}

TEST_F(FirstRun, TheTopPanelShowsTheNewLevel) {
    auto& label = AddTopPanelLevelLabel();
    LogInAsGuest();
    defaults->SetPlayerDefaultData();
    EXPECT_EQ(label.text(), "1");
}

// --- Test mode ---

TEST_F(FirstRun, TestModeOverwritesTheRecordAtEveryCall) {
    auto& debug = TestMode();
    debug.setCash = debug.setGold = debug.setUserLevel = debug.tutorialCompleted = true;
    debug.unlockAllParkingLevels = debug.unlockAllDriftLevels = true;
    EXPECT_TRUE(defaults->TestMode());
    LogInAsGuest();
    defaults->SetPlayerDefaultData();

    auto data = Record();
    // The test sets switches but no amounts, so 1000000, 50, 99 and 19 are the values
    // DebugSettings brings with it.
    EXPECT_EQ(data->Cash(), 1000000);
    EXPECT_EQ(data->Gold(), 1000000);
    EXPECT_EQ(data->UserLevel(), 50);
    EXPECT_TRUE(data->TutorialData()->TutorialCompleted());
    EXPECT_EQ(data->LevelSystemData()->UnlockedParkingLevelCount(), 99);
    EXPECT_EQ(data->LevelSystemData()->UnlockedDriftLevelCount(), 19);
    EXPECT_TRUE(data->OtherData()->PlayedBefore());

    // Added only now, the label starts at 0, so the 50 must come from the second call.
    auto& label = AddTopPanelLevelLabel();
    data->SetCash(5);
    data->SetUserLevel(2);
    // PlayedBefore() is already true, yet 5 and 2 are replaced: the overrides ignore the first-run
    // check.
    defaults->SetPlayerDefaultData();
    EXPECT_EQ(data->Cash(), 1000000);
    EXPECT_EQ(data->UserLevel(), 50);
    EXPECT_EQ(label.text(), "50");
}

TEST_F(FirstRun, TestBalancesRaiseTheCurrencyEventWithEqualAmounts) {
    auto& debug = TestMode();
    debug.setCash = true;
    debug.testCash = 4321;
    std::vector<std::tuple<int, int, Currency>> events;
    engine::Object listener;
    CurrencyTransaction::OnCurrencyUpdate.Add(
        listener, [&](int from, int to, Currency c) { events.emplace_back(from, to, c); });
    LogInAsGuest();
    defaults->SetPlayerDefaultData();
    // One override gives one event. Its old and new amounts are both 4321, so a listener that
    // looks at the difference sees 0.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events.front(), std::make_tuple(4321, 4321, Currency::Money));
    EXPECT_EQ(Record()->Gold(), 10);
}

TEST_F(FirstRun, TestModeCanOwnEveryCarOfTheCatalogue) {
    TestMode().unlockAllCars = true;
    LogInAsGuest();
    defaults->SetPlayerDefaultData();
    const auto& cars = Record()->Cars();
    const auto& catalogue = CarDatabase::Instance()->cars;
    ASSERT_EQ(cars->size(), catalogue.size());
    for (size_t i = 0; i < catalogue.size(); ++i) EXPECT_EQ((*cars)[i]->Id(), catalogue[i].ResourcesName());

    (*cars)[0]->SetEngineStage(4);
    // A second run must not add the cars again or replace owned ones, which would lose the engine
    // stage of 4.
    defaults->SetPlayerDefaultData();
    EXPECT_EQ(cars->size(), catalogue.size());
    EXPECT_EQ((*cars)[0]->EngineStage(), 4);
}

// --- The device vote ---

struct VoteCase {
    Device device;
    Graphics expected;
};

// WithParamInterface adds GetParam() without a second ::testing::Test base, which TestWithParam
// would bring beside FirstRun's.
struct DeviceVote : FirstRun, ::testing::WithParamInterface<VoteCase> {};

TEST_P(DeviceVote, PicksThePresetTheReadingsVoteFor) {
    UseDevice(GetParam().device);
    // Called directly with nobody logged in, so the preset is written without the checks
    // SetPlayerDefaultData() makes.
    defaults->SetOptimalGraphicsSettings();
    EXPECT_EQ(Record()->SettingsData()->Graphic(), GetParam().expected);
}

// The rows sit close to the limits. From {6, 400, 2200} to {7, 401, 2201} each reading rises by
// one and Low becomes Medium; {12, 2300, 7200} is High while {11, 2301, 7201} is Ultra despite one
// processor fewer. System memory can decide alone, as {6, 400, 2200} gives Low and {6, 400, 8000}
// gives Ultra. A graphics reading of 0 still yields a preset.
INSTANTIATE_TEST_SUITE_P(
    , DeviceVote,
    ::testing::Values(VoteCase{{4, 1024, 8192}, Graphics::Ultra}, VoteCase{{6, 400, 8000}, Graphics::Ultra},
                      VoteCase{{8, 2048, 6144}, Graphics::High}, VoteCase{{12, 2300, 7200}, Graphics::High},
                      VoteCase{{6, 1000, 5000}, Graphics::Low}, VoteCase{{7, 401, 2201}, Graphics::Medium},
                      VoteCase{{6, 400, 2200}, Graphics::Low}, VoteCase{{11, 2301, 7201}, Graphics::Ultra},
                      VoteCase{{9, 0, 4201}, Graphics::High}));

}  // namespace
