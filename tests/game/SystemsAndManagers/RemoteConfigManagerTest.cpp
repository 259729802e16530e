/*
 * Runs RemoteConfigManager in a test world, offline or against a local HTTP server, and checks the
 * data in use, the enciphered cache file, the manager's two flags, its event and the log. The
 * fixture builds the manager without a server; a test that wants one makes a ConfigServer, which
 * writes its address into the settings. Cache, settings and server answers are set up first, then
 * Load() calls GetConfigs() and runs frames until a flag goes up.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "Native/PluginCenter.h"
#include "SystemsAndManagers/RemoteConfigManager.h"
#include "Utilities/EncryptionAndDecryption.h"
#include "Utilities/MainThreadDispatcher.h"
#include "engine/core/Engine.h"
#include "engine/platform/Files.h"
#include "engine/testing/TestWorld.h"

namespace {
using engine::Json;
using engine::services::RemoteConfigService;

// The configuration server on 127.0.0.1 with a port the system picks. It notes whether the cache
// file existed when it was asked; a held server answers only when it stops.
class ConfigServer {
public:
    // The port has to be bound before the thread starts, since it goes into the URL, and the URL
    // is set last, when the server already runs. A ConfigServer made in a test body therefore
    // replaces the URL the fixture wrote.
    explicit ConfigServer(std::filesystem::path cache) : cache_(std::move(cache)) {
        server_.Get("/config", [this](const httplib::Request&, httplib::Response& response) {
            cacheExistedWhenAsked = std::filesystem::exists(cache_);
            ++requests;
            {
                std::unique_lock lock(mutex_);
                // With hold false the predicate is true at once and nothing waits. With hold true
                // the request stays open until the destructor sets stopping_, as nothing else
                // notifies.
                released_.wait(lock, [this] { return !hold || stopping_; });
            }
            response.status = status;
            response.set_header("Connection", "close");
            response.set_content(body, "application/json");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // stop() before the accept loop runs would be missed.
        while (!server_.is_running()) std::this_thread::yield();
        engine::Settings::Set("remoteConfigUrl", "http://127.0.0.1:" + std::to_string(port_) + "/config");
    }
    // A held handler has to be let go before stop() and join(), or the join would wait for a
    // request that never ends. stopping_ changes under the mutex so that a handler between its
    // check and its sleep cannot miss the notification.
    ~ConfigServer() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        released_.notify_all();
        server_.stop();
        thread_.join();
    }

    // The handler reads these on the server's side, body and status without the lock, so a test
    // sets them while no request is running.
    std::string body = "{}";
    int status = 200;
    bool hold = false;
    std::atomic<int> requests{0};
    std::atomic<bool> cacheExistedWhenAsked{false};

private:
    std::filesystem::path cache_;
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable released_;
    bool stopping_ = false;
};

struct RemoteConfig : ::testing::Test {
    // Members are destroyed in reverse order, so the subscriber outlasts the world with the
    // manager in it.
    engine::Object subscriber;  // owns the test's handlers
    engine::testing::TestWorld world;
    engine::LogCapture log;
    RemoteConfigManager* manager = nullptr;
    int loadedEvents = 0;

    RemoteConfig() {
        engine::Settings::Set("remoteConfigUrl", "");
        auto& root = world.scene().CreateObject("Managers");
        root.AddComponent<MainThreadDispatcher>();
        root.AddComponent<PluginCenter>();
        NewManager();
    }

    // A manager as a new start of the game makes it.
    void NewManager() {
        // The old manager goes first, then the service is reset, and only then is the new manager
        // made; the cache file is left in place for it. loadedEvents is not set back and counts
        // over both managers.
        if (manager) engine::DestroyImmediate(&manager->gameObject());
        RemoteConfigService::Reset();
        manager = &world.scene().CreateObject("RemoteConfigManager").AddComponent<RemoteConfigManager>();
        manager->OnRemoteConfigLoaded.Add(subscriber, [this] { ++loadedEvents; });
    }

    std::filesystem::path CachePath() const { return world.DataPath() / "RemoteConfigData.json"; }

    void WriteCache(const std::string& plainText) {
        engine::Files::WriteAllAtomic(CachePath(), EncryptionAndDecryption::Encrypt(plainText).value());
    }
    // A missing file and a text that cannot be deciphered both give JSON null, which differs from
    // any object a test expects.
    Json ReadCache() const {
        auto text = engine::Files::ReadAll(CachePath());
        if (!text) return nullptr;
        return Json::parse(EncryptionAndDecryption::Decrypt(*text).value_or("null"));
    }

    // Starts a load and runs frames, letting transfers and tasks end between them, until a flag is
    // up (until the loaded flag is, after an earlier failure).
    bool Load(bool untilLoaded = false) {
        manager->GetConfigs();
        return world.RunUntil(
            [this, untilLoaded] {
                RemoteConfigService::WaitIdle();
                engine::TaskPool::WaitIdle();
                // isError may still be up from an earlier load when this one starts. With
                // untilLoaded it is ignored, or the wait could end on the old failure before the
                // new fetch has answered.
                return manager->isLoaded || (manager->isError && !untilLoaded);
            },
            30);
    }

    bool LoggedError(const std::string& fragment) const {
        return log.Contains(engine::LogLevel::Error, fragment);
    }
};

RemoteData Changed(int initialGold) {
    RemoteData data;
    data.SetInitialGold(initialGold);
    return data;
}
}  // namespace

TEST_F(RemoteConfig, AFirstRunWritesTheDefaultsAsTheCacheBeforeTheServiceIsAsked) {
    ConfigServer server(CachePath());
    ASSERT_TRUE(Load());
    EXPECT_EQ(server.requests, 1);
    EXPECT_TRUE(server.cacheExistedWhenAsked);
    EXPECT_EQ(ReadCache(), Json(RemoteData()));
    EXPECT_TRUE(manager->isLoaded);
    EXPECT_FALSE(manager->isError);
    EXPECT_EQ(loadedEvents, 1);
    EXPECT_EQ(RemoteConfigService::AllValues().size(), 404u) << "every default is handed to the service";
}

TEST_F(RemoteConfig, AFetchedOverrideIsAppliedCachedAndReadBackAtTheNextStartOffline) {
    ConfigServer server(CachePath());
    // The values come in different forms: a fraction for a whole number (12.7 becomes 12), a
    // number and a switch as text, a cost and a level reward as JSON text, and a wheel that cannot
    // be read and keeps its 6000 money.
    server.body = Json{{"InitialGold", 12.7},
                       {"Golf", Cost(5, Currency::Gold).ToJson()},
                       {"MultiplayerAdsTime", "150.5"},
                       {"RamadanEventActive", "true"},
                       {"Wheel7", "not json"},
                       {"ParkingLevel_3", R"({"Reward":{"Price":4000,"Currency":"Gold"},"ExpReward":70})"}}
                      .dump();
    // Held from before the load. The load has to bring in new rows instead of writing into this
    // one, so it still reads 21000 money after Golf has become 5 gold.
    auto keptRow = RemoteData::Instance().CarPrices().Row("Golf");

    manager->GetConfigs();
    bool loaded = world.RunUntil(
        [&] {
            RemoteConfigService::WaitIdle();
            engine::TaskPool::WaitIdle();
            if (!manager->isLoaded) {
                EXPECT_EQ(RemoteData::Instance().InitialGold(), 10)
                    << "the data in use never changes under a reader";
            }
            return manager->isLoaded || manager->isError;
        },
        30);
    ASSERT_TRUE(loaded && manager->isLoaded);
    EXPECT_EQ(loadedEvents, 1);

    RemoteData& data = RemoteData::Instance();
    EXPECT_EQ(data.InitialGold(), 12);
    EXPECT_EQ(data.CarPrices()["Golf"], Cost(5, Currency::Gold));
    EXPECT_EQ(data.MultiplayerAdsTime(), 150.5f);
    EXPECT_TRUE(data.RamadanEventActive());
    EXPECT_EQ(data.ParkingLevelRewards()["ParkingLevel_3"],
              RemoteData::LevelRewardData(Cost(4000, Currency::Gold), 70));
    EXPECT_EQ(data.CustomizationPrices()["Wheel7"], Cost(6000, Currency::Money));
    EXPECT_EQ(*keptRow, Cost(21000, Currency::Money)) << "a row kept by a reader is not changed by the load";
    EXPECT_EQ(log.Count("Cost.FromJson"), 1) << "the unreadable wheel is one error line";

    Json cache = ReadCache();
    EXPECT_EQ(cache["InitialGold"], 12);
    EXPECT_EQ(cache["CarPrices"]["Golf"], Json::parse(R"({"Price":5,"Currency":"Gold"})"));
    EXPECT_EQ(cache["multiplayerAdsTime"], 150.5);

    // The next start, without a network.
    NewManager();
    // The server object still runs, so its address has to leave the settings or this load would
    // fetch again instead of using the cache.
    engine::Settings::Set("remoteConfigUrl", "");
    EXPECT_EQ(RemoteData::Instance().InitialGold(), 10) << "a new manager starts from the defaults";
    ASSERT_TRUE(Load());
    EXPECT_TRUE(manager->isLoaded);
    EXPECT_EQ(RemoteData::Instance().InitialGold(), 12);
    EXPECT_EQ(RemoteData::Instance().CarPrices()["Golf"], Cost(5, Currency::Gold));
    EXPECT_EQ(RemoteData::Instance().MultiplayerAdsTime(), 150.5f);
}

TEST_F(RemoteConfig, WhenTheAppServicesFailTheBuiltInDefaultsStayAndTheCacheIsNotRead) {
    engine::Settings::Set("analyticsBackendAvailable", "false");
    WriteCache(Json(Changed(99)).dump());
    // Three numbers tell the outcomes apart: 1 is the manager's own, 99 the cache's, 10 a fresh
    // default.
    manager->remoteData.SetInitialGold(1);  // what the manager was made with stays
    ConfigServer server(CachePath());
    ASSERT_TRUE(Load());
    EXPECT_TRUE(manager->isError);
    EXPECT_FALSE(manager->isLoaded);
    EXPECT_EQ(loadedEvents, 0);
    EXPECT_TRUE(LoggedError("RemoteConfigManager ServicesInitializedWithError"));
    EXPECT_EQ(RemoteData::Instance().InitialGold(), 1);
    EXPECT_EQ(server.requests, 0);
}

TEST_F(RemoteConfig, OfflineTheCacheLiesOverTheDefaultsAndIsLeftAsItWas) {
    Json cached = Changed(99);
    cached["CarPrices"]["OldCar"] = Json::parse(R"({"Price":1,"Currency":"Gold"})");
    WriteCache(cached.dump());
    auto before = engine::Files::ReadAll(CachePath());
    ASSERT_TRUE(Load());
    EXPECT_TRUE(manager->isLoaded);
    EXPECT_FALSE(manager->isError);
    EXPECT_EQ(loadedEvents, 1);
    EXPECT_EQ(RemoteData::Instance().InitialGold(), 99);
    EXPECT_EQ(RemoteData::Instance().CarPrices()["OldCar"], Cost(1, Currency::Gold));
    // The cached row was written without spaces, yet the service gets it with them: the text is
    // made anew from the values that were read.
    EXPECT_EQ(RemoteConfigService::AllValues().at("OldCar").AsString(), R"({"Price": 1, "Currency": "Gold"})")
        << "a cached row the defaults lack is handed to the service";
    EXPECT_EQ(engine::Files::ReadAll(CachePath()), before);
}

struct BadCache {
    const char* name;
    // True stores the content through WriteCache(), so the file deciphers and its text is what is
    // wrong; false writes the content to the file as it stands.
    bool enciphered;
    const char* content;
};
class RemoteConfigBadCache : public RemoteConfig, public ::testing::WithParamInterface<BadCache> {};
TEST_P(RemoteConfigBadCache, LeavesTheDefaults) {
    if (GetParam().enciphered)
        WriteCache(GetParam().content);
    else
        engine::Files::WriteAllAtomic(CachePath(), GetParam().content);
    // Here the 1 gives way to 10, so the load starts from fresh defaults. WrongKind must not end
    // at 12 either: one unreadable member discards the readable ones with it.
    manager->remoteData.SetInitialGold(1);
    ASSERT_TRUE(Load());
    EXPECT_TRUE(manager->isLoaded);
    EXPECT_EQ(RemoteData::Instance().InitialGold(), 10);
    EXPECT_FALSE(log.Contains("RemoteConfigManager")) << "nothing of the manager's own is logged";
}
INSTANTIATE_TEST_SUITE_P(
    , RemoteConfigBadCache,
    ::testing::Values(BadCache{"Empty", false, ""}, BadCache{"NotEnciphered", false, "garbage!"},
                      BadCache{"Refused", false, "-"}, BadCache{"NotJson", true, "not json"},
                      BadCache{"WrongKind", true, R"({"InitialGold":12,"InitialMoney":"lots"})"},
                      BadCache{"EmptyText", true, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RemoteConfig, AFailingFetchEndsInTheErrorFlagWithTheCachedValues) {
    WriteCache(Json(Changed(99)).dump());
    ConfigServer server(CachePath());
    server.status = 500;
    // A readable body under status 500: had it been applied, the gold would be 5 instead of the
    // cached 99.
    server.body = R"({"InitialGold":5})";
    ASSERT_TRUE(Load());
    EXPECT_TRUE(manager->isError);
    EXPECT_FALSE(manager->isLoaded);
    EXPECT_EQ(loadedEvents, 0);
    EXPECT_TRUE(LoggedError("RemoteConfigManager fetchAndActivateAsyncTask error"));
    EXPECT_EQ(RemoteData::Instance().InitialGold(), 99);
    EXPECT_EQ(ReadCache()["InitialGold"], 99);

    // A later load that succeeds clears the error and raises the event.
    server.status = 200;
    ASSERT_TRUE(Load(/*untilLoaded*/ true));
    EXPECT_FALSE(manager->isError);
    EXPECT_EQ(RemoteData::Instance().InitialGold(), 5);
    EXPECT_EQ(loadedEvents, 1);
}

TEST_F(RemoteConfig, ASlowFetchEndsInTheErrorFlagWithinItsTimeOut) {
    engine::Settings::Set("remoteConfigFetchTimeoutSeconds", "0.3");
    ConfigServer server(CachePath());
    // The server does not answer before the test ends, so the load has to end by its 0.3 second
    // time-out; ten seconds leave room for a slow machine.
    server.hold = true;
    auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(Load());
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    EXPECT_TRUE(manager->isError);
    EXPECT_TRUE(LoggedError("RemoteConfigManager fetchAndActivateAsyncTask error"));
    EXPECT_EQ(RemoteData::Instance().InitialGold(), 10);
}

TEST_F(RemoteConfig, ACacheThatCannotBeWrittenFailsTheLoadButKeepsTheFetchedValues) {
    // A folder with something in it occupies the cache's path, so no file can replace it. The
    // fetched 33 is in use all the same, but the load ends in the error flag without the event.
    std::filesystem::create_directories(CachePath() / "in-the-way");
    ConfigServer server(CachePath());
    server.body = R"({"InitialGold":33})";
    ASSERT_TRUE(Load());
    EXPECT_TRUE(manager->isError);
    EXPECT_EQ(loadedEvents, 0);
    EXPECT_TRUE(LoggedError("RemoteConfigManager.FetchDataTask: "));
    EXPECT_EQ(RemoteData::Instance().InitialGold(), 33);
}

TEST_F(RemoteConfig, AFirstCacheThatCannotBeWrittenIsLoggedAndTheLoadGoesOn) {
    // With a plain file where the data folder belongs, nothing can be created beneath it. A failed
    // write of the first cache is just logged, in contrast to a failed write after a fetch.
    std::filesystem::remove_all(world.DataPath());
    {
        std::ofstream blocker(world.DataPath());  // the data folder's place is taken by a file
    }
    ASSERT_TRUE(Load());
    EXPECT_TRUE(manager->isLoaded);
    EXPECT_TRUE(LoggedError("RemoteConfigManager cannot write the cache"));
    std::filesystem::remove(world.DataPath());
    std::filesystem::create_directories(world.DataPath());
}

TEST_F(RemoteConfig, GetConfigsAfterALoadDoesNothing) {
    ConfigServer server(CachePath());
    ASSERT_TRUE(Load());
    manager->GetConfigs();
    // Frames, idle transfers and one more frame give a wrongly started second fetch the time to
    // reach the server and raise its event before the counts are checked.
    world.RunFor(0.5f);
    RemoteConfigService::WaitIdle();
    world.Step();
    EXPECT_EQ(server.requests, 1);
    EXPECT_EQ(loadedEvents, 1);
}

TEST_F(RemoteConfig, RemoteDataIsTheManagersDataAndNeedsTheManager) {
    EXPECT_EQ(&RemoteData::Instance(), &manager->remoteData);
    engine::DestroyImmediate(&manager->gameObject());
    // The pointer dangles after the destruction. Instance() returns the manager's own member, so
    // without a manager it has nothing to return and throws.
    manager = nullptr;
    EXPECT_THROW(RemoteData::Instance(), std::runtime_error);
}

TEST_F(RemoteConfig, TheCachePathUsesForwardSlashes) {
    manager->persistentDataPath = R"(C:\Users\player\data)";
    EXPECT_EQ(manager->RemoteConfigPath(), "C:/Users/player/data/RemoteConfigData.json");
}
