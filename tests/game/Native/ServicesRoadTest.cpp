/*
 * Runs the whole game in a test world and checks what its local notification, sign-in and ad
 * services do along the way. Boot takes each world from the start-up scene to the main menu, and
 * the tests then read what the services left: the notification file and preferences in one, call
 * counts and flags in the other. The reminder test uses two worlds in turn and carries two files
 * from the first to the second through a temporary directory. Those files must be in place before
 * the second boot, because that run is the one expected to cancel the reminders.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "Core/SceneDeterminer.h"
#include "Core/SceneLoader.h"
#include "Native/ADSManager.h"
#include "Native/LocalNotificationManager.h"
#include "Native/MultiplayerAdManager.h"
#include "Scenes/GameScenes.h"
#include "SystemsAndManagers/GameModeManager.h"
#include "engine/core/Engine.h"
#include "engine/platform/DeviceClock.h"
#include "engine/platform/Files.h"
#include "engine/platform/Prefs.h"
#include "engine/services/LocalAdMediation.h"
#include "engine/services/LocalInGameAdService.h"
#include "engine/services/LocalNotificationService.h"
#include "engine/services/LocalSignInService.h"
#include "engine/testing/TestWorld.h"

namespace fs = std::filesystem;
using namespace std::chrono;
using engine::services::LocalNotificationService;

namespace {
bool InScene(int buildIndex) {
    return engine::SceneManager::GetActiveScene().buildIndex() == buildIndex;
}

// Boots the game from the start-up scene until the main menu is up.
bool Boot(engine::testing::TestWorld& world) {
    RegisterGameScenes();
    world.LoadScene(GameScenes::Startup);
    // Each poll waits for the task pool first, so background work has finished before the scene is
    // looked at. The scene type and the active scene are separate records, so both must say main
    // menu.
    return world.RunUntil(
        [] {
            engine::TaskPool::WaitIdle();
            return SceneDeterminer::SceneType() == SceneType::MainMenu && InScene(GameScenes::MainMenu);
        },
        30);
}

// A missing file gives an empty array, so "never written" and "nothing scheduled" look the same to
// the callers.
engine::Json Notifications(const fs::path& data) {
    auto text = engine::Files::ReadAll(data / LocalNotificationService::kFileName);
    return text ? engine::Json::parse(*text)["notifications"] : engine::Json::array();
}

// The device clock of both runs: 09:30 UTC on 3 March 2025, one hour east.
void SetDeviceClock() {
    engine::Settings::Set("utcOffsetMinutes", "60");
    engine::DeviceClock::SetUtcNow(sys_days{2025y / March / 3} + 9h + 30min);
}
}  // namespace

TEST(ServicesRoad, LeavingTheGameSchedulesTheFiveRemindersAndTheNextRunCancelsThem) {
    // The process id keeps test runs in progress at the same time apart. The directory lies
    // outside the world's data path, so it outlives the first world.
    const fs::path kept = fs::temp_directory_path() / ("curbside-reminders-" + std::to_string(::getpid()));
    fs::create_directories(kept);
    {
        // The enclosing block ends this world before the next one is built, so the two runs do not
        // overlap.
        engine::testing::TestWorld world;
        SetDeviceClock();
        ASSERT_TRUE(Boot(world));
        ASSERT_TRUE(LocalNotificationManager::Exists());
        EXPECT_TRUE(Notifications(world.DataPath()).empty());

        engine::Application::RaiseQuit();  // what the game does when the player leaves it
        // The preferences must be on disk by now, since prefs.json is copied as a file further
        // down.
        engine::Prefs::Save();
        engine::Json scheduled = Notifications(world.DataPath());
        ASSERT_EQ(scheduled.size(), 5u);
        // Counted from 3 March these are 1, 3, 7, 14 and 30 days later; March has 31 days, so the
        // last falls on 2 April.
        const char* fireTimes[] = {"2025-03-04T", "2025-03-06T", "2025-03-10T", "2025-03-17T", "2025-04-02T"};
        for (size_t i = 0; i < 5; ++i) {
            // With a start position of 0, rfind can match only at the beginning, so this compares
            // the date and leaves the time of day open.
            EXPECT_EQ(scheduled[i]["fireTime"].get<std::string>().rfind(fireTimes[i], 0), 0u) << scheduled[i];
            EXPECT_EQ(scheduled[i]["title"], "Curbside");
            EXPECT_FALSE(scheduled[i]["text"].get<std::string>().empty());
        }
        const std::string ids = engine::Prefs::GetString(LocalNotificationManager::PreferenceKey);
        // Five commas for five ids mean that the last id is followed by one too; plain separators
        // would give four.
        EXPECT_EQ(std::count(ids.begin(), ids.end(), ','), 5);
        for (auto name : {LocalNotificationService::kFileName, "prefs.json"})
            fs::copy_file(world.DataPath() / name, kept / name, fs::copy_options::overwrite_existing);
    }
    engine::testing::TestWorld world;
    for (auto& e : fs::directory_iterator(kept))
        fs::copy_file(e.path(), world.DataPath() / e.path().filename());
    fs::remove_all(kept);
    SetDeviceClock();
    ASSERT_TRUE(Boot(world));
    EXPECT_TRUE(Notifications(world.DataPath()).empty());
    EXPECT_EQ(engine::Prefs::GetString(LocalNotificationManager::PreferenceKey), "");
}

TEST(ServicesRoad, TheServicesStartOnceAFreeDriveMapShowsTheBannerAndTheMenuHidesItAgain) {
    engine::testing::TestWorld world;
    ASSERT_TRUE(Boot(world));
    // The cast reaches the members that only the local service has. It gives null for another
    // implementation, so the assertion comes before the first use.
    auto signIn = std::dynamic_pointer_cast<engine::services::LocalSignInService>(
        engine::services::SignInService::Agent());
    ASSERT_TRUE(signIn);
    EXPECT_TRUE(signIn->activated());
    EXPECT_TRUE(signIn->debugLog());
    auto ads =
        std::dynamic_pointer_cast<engine::services::LocalAdMediation>(engine::services::AdMediation::Agent());
    auto inGame = std::dynamic_pointer_cast<engine::services::LocalInGameAdService>(
        engine::services::InGameAdService::Agent());
    ASSERT_TRUE(ads && inGame);
    EXPECT_EQ(ads->Count("Init REWARDED_VIDEO,INTERSTITIAL,BANNER"), 1);
    EXPECT_TRUE(ads->IsInterstitialReady());

    GameModeManager::Instance()->ChooseMode(GameModeManager::GameMode::FREEDRIVE);
    GameModeManager::Instance()->ChooseMap(GameModeManager::Map::CITY);
    // The change of scene takes several frames, so the world runs until the map is the active
    // scene, and then one step more.
    SceneLoader::Instance()->ChangeScene("Map_City");
    ASSERT_TRUE(world.RunUntil([] { return InScene(GameScenes::MapCity); }, 20));
    world.Step();
    EXPECT_TRUE(inGame->initialized());
    ASSERT_TRUE(MultiplayerAdManager::Exists());
    EXPECT_FALSE(MultiplayerAdManager::Instance()->InformationText->gameObject().activeSelf());

    ADSManager::Instance()->ShowBanner();  // as the in-game hub does at the start of free drive
    world.RunFor(0.5f);
    EXPECT_TRUE(ads->bannerShown());

    SceneLoader::Instance()->ChangeScene("MainMenu");
    ASSERT_TRUE(world.RunUntil([] { return InScene(GameScenes::MainMenu); }, 20));
    world.RunFor(0.2f);
    // Nothing here asks for the banner to be hidden; the return to the menu alone must do it.
    EXPECT_FALSE(ads->bannerShown());
    EXPECT_EQ(ads->Count("Init REWARDED_VIDEO,INTERSTITIAL,BANNER"), 1);  // started once for the run
}
