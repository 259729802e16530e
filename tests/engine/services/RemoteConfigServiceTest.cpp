/*
 * Tests remote configuration fetches against a real HTTP server running on a thread of the test
 * process. The server writes its address into the remoteConfigUrl setting, so it is made after the
 * TestWorld and before the fetch. A fetch is started by one call and its completion comes with a
 * later frame: Deliver waits for the service to be idle and then steps the world. A Completion
 * keeps the result and the thread it came on, and the tests compare it with the service's status
 * and active values.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/services/RemoteConfigService.h"
#include "engine/testing/TestWorld.h"

namespace {
using engine::services::RemoteConfigFetchStatus;
using engine::services::RemoteConfigResult;
using engine::services::RemoteConfigService;
using engine::services::RemoteConfigValue;

// A configuration server on 127.0.0.1 with a port the system picks. A held server answers only once
// released (or when it stops).
class ConfigServer {
public:
    // Binds before starting the thread, so that the port is known by the time Url() is put into
    // the settings.
    ConfigServer() {
        server_.Get("/config", [this](const httplib::Request&, httplib::Response& response) {
            // Counted on arrival, before any holding, so a request that is never answered in time
            // still counts.
            ++requests;
            {
                std::unique_lock lock(mutex_);
                // Stopping releases a held request as well; otherwise the destructor would wait
                // for a handler that never returns.
                released_.wait(lock, [this] { return !hold_ || stopping_; });
            }
            response.status = status;
            // Ends the connection after the reply, so the client does not keep it open for a later
            // request.
            response.set_header("Connection", "close");
            response.set_content(body, "application/json");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // stop() before the accept loop runs would be missed.
        while (!server_.is_running()) std::this_thread::yield();
        engine::Settings::Set("remoteConfigUrl", Url());
    }
    ~ConfigServer() {
        {
            // The flag is set under the mutex so that a handler about to wait cannot miss it. Only
            // after waking the handlers is the server stopped and its thread joined, and all of
            // this must be done before the members they use are destroyed.
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        released_.notify_all();
        server_.stop();
        thread_.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/config"; }
    void Hold() {
        std::lock_guard lock(mutex_);
        hold_ = true;
    }

    // The handler reads body and status on a server thread without taking the mutex, so change
    // them only while no request is running.
    std::string body = "{}";
    int status = 200;
    // Atomic because server threads raise it while the test thread reads it.
    std::atomic<int> requests{0};

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable released_;
    bool hold_ = false;
    bool stopping_ = false;
};

// Collects one completion and where it ran.
struct Completion {
    // Stays empty until the callback runs, which tells a completion that has not come from one
    // that reports failure.
    std::optional<RemoteConfigResult> result;
    std::thread::id thread;
    // The callback holds this, so the Completion must live until the callback has run or been
    // dropped.
    engine::services::RemoteConfigCallback Callback() {
        return [this](const RemoteConfigResult& r) {
            result = r;
            thread = std::this_thread::get_id();
        };
    }
};

// Lets a fetch end, then runs the frame that delivers its completion.
void Deliver(engine::testing::TestWorld& world) {
    // The wait has to come first: a frame run before the fetch ends would find no completion to
    // deliver.
    RemoteConfigService::WaitIdle();
    world.Step();
}
}  // namespace

struct TruthCase {
    const char* text;
    std::optional<bool> expected;  // none: not a truth value
};
// Runs one text per case; a case without an expected value demands an exception, not false.
class RemoteConfigTruth : public ::testing::TestWithParam<TruthCase> {};
TEST_P(RemoteConfigTruth, ReadsTheUsualWordsInAnyCase) {
    RemoteConfigValue value(GetParam().text, RemoteConfigValue::Source::Remote);
    if (GetParam().expected)
        EXPECT_EQ(value.AsBool(), *GetParam().expected);
    else
        EXPECT_THROW(value.AsBool(), std::invalid_argument);
}
// Of the numbers just 0 and 1 are accepted: "2" throws instead of counting as true, and so does an
// unknown word such as "maybe".
INSTANTIATE_TEST_SUITE_P(, RemoteConfigTruth,
                         ::testing::Values(TruthCase{"true", true}, TruthCase{"TRUE", true},
                                           TruthCase{"1", true}, TruthCase{"yes", true},
                                           TruthCase{"on", true}, TruthCase{"false", false},
                                           TruthCase{"0", false}, TruthCase{"Off", false},
                                           TruthCase{"", false}, TruthCase{"maybe", std::nullopt},
                                           TruthCase{"2", std::nullopt}));

TEST(RemoteConfigValue, ReadsWholeDecimalNumbersOnly) {
    EXPECT_EQ(RemoteConfigValue("90.9", {}).AsDouble(), 90.9);
    EXPECT_EQ(RemoteConfigValue("-1e3", {}).AsDouble(), -1000.0);
    // The whole text has to be a finite number. "12abc" must not be read as 12, nor "1,5" as 1,
    // and the words for infinity and not-a-number are refused.
    for (const char* bad : {"", "12abc", "1,5", "inf", "nan", "{\"Price\": 1}"})
        EXPECT_THROW(RemoteConfigValue(bad, {}).AsDouble(), std::invalid_argument) << bad;
    // A JSON string gives its bare text without quotes, while other JSON values give their
    // serialised form.
    EXPECT_EQ(RemoteConfigValue::FromJson(engine::Json("text"), {}).AsString(), "text");
    EXPECT_EQ(RemoteConfigValue::FromJson(engine::Json::parse(R"({"a":1})"), {}).AsString(), R"({"a":1})");
    EXPECT_EQ(RemoteConfigValue::FromJson(engine::Json(true), {}).AsString(), "true");
}

TEST(RemoteConfigService, AFetchActivatesTheReplyOverTheDefaultsOnTheMainThreadAtALaterFrame) {
    engine::testing::TestWorld world;
    ConfigServer server;
    server.body = R"({"Name":"remote","Rate":12.5,"On":true,"Record":{"Price":5,"Currency":"Gold"}})";
    Completion defaults, fetch;
    RemoteConfigService::SetDefaultsAsync(engine::Json::parse(R"({"Name":"default","Kept":3})"),
                                          defaults.Callback());
    EXPECT_FALSE(defaults.result) << "completions come later";
    world.Step();
    ASSERT_TRUE(defaults.result && defaults.result->succeeded);
    // Setting defaults is no fetch, so the status still says that none has ended.
    EXPECT_EQ(RemoteConfigService::LastFetchStatus(), RemoteConfigFetchStatus::Pending);

    RemoteConfigService::FetchAndActivateAsync(fetch.Callback());
    Deliver(world);
    ASSERT_TRUE(fetch.result);
    EXPECT_TRUE(fetch.result->succeeded) << fetch.result->errorText;
    EXPECT_EQ(fetch.thread, std::this_thread::get_id());
    EXPECT_EQ(RemoteConfigService::LastFetchStatus(), RemoteConfigFetchStatus::Success);

    auto all = RemoteConfigService::AllValues();
    // Name is in both sets and the reply wins. Kept is missing from the reply, so the default
    // shows through, with its number turned into the text "3" and its source still Default.
    EXPECT_EQ(all["Name"], RemoteConfigValue("remote", RemoteConfigValue::Source::Remote));
    EXPECT_EQ(all["Kept"], RemoteConfigValue("3", RemoteConfigValue::Source::Default));
    EXPECT_EQ(all["Rate"].AsDouble(), 12.5);
    EXPECT_TRUE(all["On"].AsBool());
    // The record is compared as exact text, so its members must keep the order of the reply, Price
    // before Currency.
    EXPECT_EQ(all["Record"].AsString(), R"({"Price":5,"Currency":"Gold"})");
}

TEST(RemoteConfigService, OfflineAFetchEndsAtOnceWithNothingFetched) {
    engine::testing::TestWorld world;
    engine::Settings::Set("remoteConfigUrl", "");
    Completion fetch;
    RemoteConfigService::FetchAndActivateAsync(fetch.Callback());
    // A single frame is enough here, with no waiting, because no request is sent.
    world.Step();
    ASSERT_TRUE(fetch.result);
    // Success of the completion does not mean that values arrived. Here it reports success while
    // the status says Failure, so a caller who needs to know has to look at the status.
    EXPECT_TRUE(fetch.result->succeeded);
    EXPECT_EQ(RemoteConfigService::LastFetchStatus(), RemoteConfigFetchStatus::Failure);
    EXPECT_EQ(RemoteConfigService::requestCount(), 0);
}

struct BadReplyCase {
    int status;
    const char* body;
};
// Each case first activates a good reply and then gets a bad one, which must leave the first
// values in force.
class RemoteConfigBadReply : public ::testing::TestWithParam<BadReplyCase> {};
TEST_P(RemoteConfigBadReply, FailsTheFetchAndKeepsTheValuesActivatedBefore) {
    engine::testing::TestWorld world;
    ConfigServer server;
    server.body = R"({"A":"first"})";
    Completion first, second;
    RemoteConfigService::FetchAndActivateAsync(first.Callback());
    Deliver(world);
    ASSERT_TRUE(first.result && first.result->succeeded);

    server.status = GetParam().status;
    server.body = GetParam().body;
    RemoteConfigService::FetchAndActivateAsync(second.Callback());
    Deliver(world);
    ASSERT_TRUE(second.result);
    EXPECT_FALSE(second.result->succeeded);
    EXPECT_FALSE(second.result->errorText.empty());
    EXPECT_EQ(RemoteConfigService::LastFetchStatus(), RemoteConfigFetchStatus::Failure);
    EXPECT_EQ(RemoteConfigService::AllValues()["A"].AsString(), "first");
}
// The four ways to fail: a server error although the body is valid, a missing page, a body that is
// not JSON, and valid JSON that is an array instead of an object.
INSTANTIATE_TEST_SUITE_P(, RemoteConfigBadReply,
                         ::testing::Values(BadReplyCase{500, R"({"A":"second"})"},
                                           BadReplyCase{404, "missing"}, BadReplyCase{200, "not json"},
                                           BadReplyCase{200, R"(["A"])"}));

TEST(RemoteConfigService, NoServerFailsTheFetch) {
    engine::testing::TestWorld world;
    std::string url;
    {
        // Made and destroyed just to obtain an address on which nothing listens any more.
        ConfigServer gone;
        url = gone.Url();
    }
    engine::Settings::Set("remoteConfigUrl", url);
    Completion fetch;
    RemoteConfigService::FetchAndActivateAsync(fetch.Callback());
    Deliver(world);
    ASSERT_TRUE(fetch.result);
    EXPECT_FALSE(fetch.result->succeeded);
}

TEST(RemoteConfigService, ASlowServerFailsTheFetchWhenItsTimeOutRunsOut) {
    // Sets the same time-out of a fifth of a second in both ways: as 200 in milliseconds through
    // the call, and as 0.2 in seconds through the setting.
    for (bool fromSetting : {false, true}) {
        engine::testing::TestWorld world;
        ConfigServer server;
        // Nothing releases the server during the fetch, so only the time-out can end it. The held
        // request is let go when the server is destroyed at the end of the round.
        server.Hold();
        if (fromSetting)
            engine::Settings::Set("remoteConfigFetchTimeoutSeconds", "0.2");
        else
            RemoteConfigService::SetConfigSettingsAsync({200, 0}, {});
        // No frame runs between the settings call and the fetch, so new settings have to apply at
        // once even though their completion comes later.
        Completion fetch;
        auto started = std::chrono::steady_clock::now();
        RemoteConfigService::FetchAndActivateAsync(fetch.Callback());
        Deliver(world);
        auto waited = std::chrono::steady_clock::now() - started;
        ASSERT_TRUE(fetch.result) << fromSetting;
        EXPECT_FALSE(fetch.result->succeeded);
        EXPECT_NE(fetch.result->errorText.find("timed out"), std::string::npos) << fetch.result->errorText;
        EXPECT_LT(waited, std::chrono::seconds(10))
            << "the fetch ends at its time-out, not when the server answers";
    }
}

TEST(RemoteConfigService, AFetchWithinTheMinimumIntervalSendsNoRequest) {
    engine::testing::TestWorld world;
    ConfigServer server;
    server.body = R"({"A":"one"})";
    Completion settings, first, second;
    // The second number is the minimum interval in milliseconds, so 3600000 is one hour and the
    // second fetch falls well within it.
    RemoteConfigService::SetConfigSettingsAsync({0, 3600000}, settings.Callback());
    RemoteConfigService::FetchAndActivateAsync(first.Callback());
    Deliver(world);
    ASSERT_TRUE(settings.result && settings.result->succeeded);
    // The changed body makes a second request visible: A would turn into "two".
    server.body = R"({"A":"two"})";
    RemoteConfigService::FetchAndActivateAsync(second.Callback());
    Deliver(world);
    // A fetch skipped because of the interval still counts as successful and leaves the active
    // values as they are.
    ASSERT_TRUE(second.result && second.result->succeeded);
    EXPECT_EQ(server.requests, 1);
    EXPECT_EQ(RemoteConfigService::AllValues()["A"].AsString(), "one");
    EXPECT_EQ(RemoteConfigService::LastFetchStatus(), RemoteConfigFetchStatus::Success);

    // An interval of 0 lets the next fetch through, and the empty callback shows that a completion
    // is optional.
    RemoteConfigService::SetConfigSettingsAsync({0, 0}, {});
    world.Step();
    Completion third;
    RemoteConfigService::FetchAndActivateAsync(third.Callback());
    Deliver(world);
    EXPECT_EQ(server.requests, 2);
    EXPECT_EQ(RemoteConfigService::AllValues()["A"].AsString(), "two");
}

TEST(RemoteConfigService, RefusesDefaultsThatAreNotAnObjectAndNegativeSettings) {
    engine::testing::TestWorld world;
    Completion defaults, settings;
    RemoteConfigService::SetDefaultsAsync(engine::Json::array({1, 2}), defaults.Callback());
    RemoteConfigService::SetConfigSettingsAsync({-1, 0}, settings.Callback());
    world.Step();
    ASSERT_TRUE(defaults.result && settings.result);
    EXPECT_FALSE(defaults.result->succeeded);
    EXPECT_FALSE(settings.result->succeeded);
    // Refused settings are not stored: the time-out remains 0 and does not become -1.
    EXPECT_EQ(RemoteConfigService::settings().fetchTimeoutInMilliseconds, 0);
}

TEST(RemoteConfigService, AResetDropsTheCompletionOfARunningFetch) {
    engine::testing::TestWorld world;
    ConfigServer server;
    Completion fetch;
    RemoteConfigService::FetchAndActivateAsync(fetch.Callback());
    // Comes before any frame, so the fetch has no chance to deliver its completion first.
    RemoteConfigService::Reset();
    // The request is still allowed to end and a frame is run, so a completion that had survived
    // the reset would show up here.
    Deliver(world);
    EXPECT_FALSE(fetch.result);
    EXPECT_EQ(RemoteConfigService::LastFetchStatus(), RemoteConfigFetchStatus::Pending);
}
