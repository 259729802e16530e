/*
 * Checks how PluginCenter cleans event names and passes events and logins to two analytics
 * services. The engine service can take events early, while the app service takes them only after
 * a backend has started through the task pool. Hub therefore runs a frame and waits for the pool
 * before a test sends anything, unless the test is about the time before that. Results are read
 * back from AnalyticsLog, which tags each record with its service.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "Native/AnalyticsEvents.h"
#include "Native/PluginCenter.h"
#include "SystemsAndManagers/SaveSystem/SaveSystem.h"
#include "Utilities/MainThreadDispatcher.h"
#include "engine/core/Engine.h"
#include "engine/services/Analytics.h"
#include "engine/services/AnalyticsBackend.h"
#include "engine/services/AnalyticsLog.h"
#include "engine/testing/TestWorld.h"

using engine::services::AnalyticsLog;

namespace {
struct Hub {
    engine::testing::TestWorld world;
    PluginCenter* hub = nullptr;

    explicit Hub(bool started = true) {
        hub = &world.scene().CreateObject("PluginCenter").AddComponent<PluginCenter>();
        if (!started) return;
        world.Step();  // Start
        // The frame alone is not enough: the backend is started by pool work, and the initialised
        // flag can be relied on only when that work is done.
        engine::TaskPool::WaitIdle();
    }
};
}  // namespace

TEST(PluginCenter, NormalisesNamesBeforeSending) {
    struct Case {
        std::string given, sent;
    };
    // Spaces become underscores, Turkish letters become their plain Latin forms, and case and
    // other characters stay. A name of fewer than two characters gives an empty result. Length is
    // counted in characters, not bytes: ş takes two bytes in UTF-8 and the emoji four, yet each
    // counts as one.
    for (const auto& c : std::vector<Case>{
             {"", ""},
             {"a", ""},
             {"ş", ""},
             {" ", ""},
             {"ab", "ab"},
             {"Level Up Now", "Level_Up_Now"},
             {"game_debug_error_7 1", "game_debug_error_7_1"},
             {"şŞçÇğĞıİöÖüÜ", "sScCgGiIoOuU"},
             {"Customization_Yarış Arabası_Wheel", "Customization_Yaris_Arabasi_Wheel"},
             {"CaseKept€", "CaseKept€"},
             {"😀", ""},  // one character, however many bytes or code units
             {"a😀", "a😀"},
         })
        EXPECT_EQ(PluginCenter::NormalizeEventName(c.given), c.sent) << c.given;
}

TEST(PluginCenter, SendsToBothServicesOnceStartedAndLogsTheName) {
    Hub h;
    ASSERT_TRUE(h.hub->isInitializedServices());
    EXPECT_FALSE(h.hub->isServicesInitializedWithError());
    EXPECT_TRUE(engine::services::Analytics::enabled());
    EXPECT_DOUBLE_EQ(engine::services::AnalyticsBackend::sessionTimeoutSeconds(), 1800);
    engine::LogCapture log;
    h.hub->SendEvent("Purchase Car", {"Car", "C 1"});
    h.hub->SendEvent("ShowWindow", {"Name", ""});
    EXPECT_TRUE(log.Contains("PluginCenter.SendEvent: Purchase_Car"));
    auto app = AnalyticsLog::Events("app", "Purchase_Car");
    auto engineSide = AnalyticsLog::Events("engine", "Purchase_Car");
    ASSERT_EQ(app.size(), 1u);
    ASSERT_EQ(engineSide.size(), 1u);
    EXPECT_EQ(app[0]["params"]["Car"], "C 1");
    EXPECT_EQ(engineSide[0]["params"]["Car"], "C 1");
    auto bare = AnalyticsLog::Events("engine", "ShowWindow");
    ASSERT_EQ(bare.size(), 1u);
    EXPECT_FALSE(bare[0].contains("params"));  // an empty value sends the event without it

    std::ifstream file(h.world.DataPath() / AnalyticsLog::kFileName);
    std::string line;
    int lines = 0;
    // Every line must parse by itself, so the file holds one JSON object per line.
    while (std::getline(file, line)) {
        EXPECT_TRUE(engine::Json::parse(line).is_object());
        ++lines;
    }
    // Purchase_Car was recorded by two services and ShowWindow by at least one, which makes three.
    // Other records may add to that.
    EXPECT_GE(lines, 3);
}

TEST(PluginCenter, EventsBeforeTheBackendStartedReachOnlyTheEngineServiceAndAreNotReplayed) {
    Hub h(false);
    // Enabled by hand because the hub has not had its first frame yet; otherwise the engine
    // service might not take the event.
    engine::services::Analytics::SetEnabled(true);
    h.hub->SendEvent("EarlyEvent");
    h.world.Step();
    engine::TaskPool::WaitIdle();
    ASSERT_TRUE(h.hub->isInitializedServices());
    // Leaves time for a late replay to show up before the app service is checked.
    h.world.RunFor(0.5f);
    EXPECT_EQ(AnalyticsLog::Events("engine", "EarlyEvent").size(), 1u);
    EXPECT_TRUE(AnalyticsLog::Events("app", "EarlyEvent").empty());
}

TEST(PluginCenter, AMissingBackendIsLoggedAndLeavesEventsToTheEngineService) {
    engine::testing::TestWorld world;
    // Set before the hub's first frame, in which the start of the backend begins.
    engine::Settings::Set("analyticsBackendAvailable", "false");
    engine::LogCapture log;
    auto& hub = world.scene().CreateObject("PluginCenter").AddComponent<PluginCenter>();
    world.Step();
    engine::TaskPool::WaitIdle();
    EXPECT_TRUE(hub.isServicesInitializedWithError());
    EXPECT_FALSE(hub.isInitializedServices());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "UnavailableMissing"));
    hub.SendEvent("AfterFailure");
    EXPECT_TRUE(AnalyticsLog::Events("app", "AfterFailure").empty());
    EXPECT_EQ(AnalyticsLog::Events("engine", "AfterFailure").size(), 1u);
}

namespace {
// The numbers matter as well as the names: the hub remembers the method as its number, so
// GameCenter is kept as 2, but sends the name as text.
enum class TestLoginMethod { None = 0, PlayGames = 1, GameCenter = 2, Guest = 3 };

// Returns one service's records that contain the given key, in the order of the log, so index 1 is
// the second one sent.
std::vector<engine::Json> Identity(const std::string& service, const std::string& key) {
    std::vector<engine::Json> out;
    for (auto& r : AnalyticsLog::Records())
        if (r["service"] == service && r.contains(key)) out.push_back(r);
    return out;
}
}  // namespace

TEST(PluginCenter, UserLoginIsSentOncePerNewNameOrMethod) {
    Hub h;
    h.hub->UserLogin("Player1234", TestLoginMethod::Guest);
    h.hub->UserLogin("Player1234", TestLoginMethod::Guest);
    // An empty name sends nothing, even with a new method.
    h.hub->UserLogin("", TestLoginMethod::PlayGames);
    ASSERT_EQ(Identity("app", "userId").size(), 1u);
    EXPECT_EQ(Identity("app", "userId")[0]["userId"], "Player1234");
    EXPECT_EQ(Identity("crash", "userId").size(), 1u);
    EXPECT_EQ(Identity("app", "userProperty")[0]["value"], "Guest");
    // The name is the same but the method is new, so the login is sent again.
    h.hub->UserLogin("Player1234", TestLoginMethod::PlayGames);
    EXPECT_EQ(Identity("app", "userId").size(), 2u);
    EXPECT_EQ(Identity("app", "userProperty")[1]["value"], "PlayGames");
    EXPECT_EQ(h.hub->loginedUser, "Player1234");
}

TEST(PluginCenter, ALoginBeforeTheBackendStartedIsRememberedButNeverSent) {
    Hub h(false);
    h.hub->UserLogin("Early", TestLoginMethod::GameCenter);
    h.world.Step();
    engine::TaskPool::WaitIdle();
    h.world.RunFor(0.2f);
    // The backend runs now, but this login equals the remembered one and is dropped as a repeat.
    h.hub->UserLogin("Early", TestLoginMethod::GameCenter);
    EXPECT_TRUE(Identity("app", "userId").empty());
    EXPECT_EQ(h.hub->loginedMethod, 2);
}

TEST(PluginCenter, EventsFromWorkerThreadsAllArrive) {
    Hub h;
    std::vector<engine::TaskPtr> tasks;
    for (int t = 0; t < 8; ++t)
        tasks.push_back(engine::TaskPool::Run([&h, t] {
            // The thread number is captured by value because the loop goes on changing it. The hub
            // is captured by reference, so the tasks have to finish before it is destroyed.
            for (int i = 0; i < 25; ++i)
                h.hub->SendEvent("TaskError_" + std::to_string(t), {"Step", std::to_string(i)});
        }));
    for (auto& task : tasks) task->Wait();
    size_t total = 0;
    for (int t = 0; t < 8; ++t) total += AnalyticsLog::Events("app", "TaskError_" + std::to_string(t)).size();
    // Eight tasks with 25 events each make 200. No frame is run before counting, so events sent
    // from a worker do not wait for the main thread.
    EXPECT_EQ(total, 200u);
}

TEST(PluginCenter, AFailedSaveTaskReportsItsEventFromTheMainThread) {
    Hub h;
    h.world.scene().CreateObject("MainThreadDispatcher").AddComponent<MainThreadDispatcher>();
    // Lets the dispatcher start before a worker hands it anything.
    h.world.Step();
    const std::string name = AnalyticsEvents::TaskError(3);
    engine::LogCapture log;
    engine::TaskPool::Run([] { SaveSystem::PrintTaskError(3, "No space left on device"); })->Wait();
    // The task has finished and its error is logged, but the event is still waiting for the main
    // thread. The next frame sends it, once to each service.
    EXPECT_TRUE(AnalyticsLog::Events("engine", name).empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[TaskError3]"));
    h.world.Step();
    EXPECT_EQ(AnalyticsLog::Events("engine", name).size(), 1u);
    EXPECT_EQ(AnalyticsLog::Events("app", name).size(), 1u);
}
