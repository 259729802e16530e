/*
 * Runs the save system's upload to the web server from decision to callback, against a scripted
 * server that records requests and can delay or refuse its answers. A call to SyncWithDatabase
 * packs the changed fields in a pool task under the save lock, sends them, and reports back once
 * the answer has been handled on a later frame. The static flag anyUpdateForServer says whether
 * there is something to send, and it stays raised when an upload fails. Tests therefore step the
 * world until work has settled before they look at requests, flag or result. The last test uses a
 * working server instead and reads the stored fields back.
 */
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "game/SystemsAndManagers/SaveSystem/SaveWorld.h"
#include "game/WebServer/ScriptedServer.h"
#include "server/TestServer.h"

namespace {

using namespace save_testing;
using Method = LoginInfo::LoginMethod;
using testing_web::ScriptedServer;

const char* kSignInId = "g-0123456789abcdef";

// Records how a synchronisation ended. The call counter tells a callback that did not come from
// one that came twice, which the success value alone could not.
struct Result {
    int calls = 0;
    bool success = false;
    std::optional<WebServerError> error;
    // The callback keeps a pointer to this object, so the Result has to outlive every frame in
    // which the answer may still arrive.
    SaveSystem::SyncCallback Callback() {
        return [this](bool ok, std::optional<WebServerError> e) {
            ++calls;
            success = ok;
            error = std::move(e);
        };
    }
};

// The server is declared before the world and so is destroyed after it; the web client does not
// outlive the server it talks to.
struct Sync : ::testing::Test {
    ScriptedServer server;
    SaveWorld w;

    // Name and gold are set after the login, so each test starts signed in, with the change flag
    // raised and nothing confirmed yet.
    void SetUp() override {
        w.AddWebClient(server.BaseUrl());
        w.LogIn(Method::PlayGames, kSignInId);
        SaveSystem::PlayerData()->SetUsername(std::string("Ana"));
        SaveSystem::PlayerData()->SetGold(100);
    }
    // The decision the frame timer takes.
    void Decide() {
        // Not forced and without an account id of its own, so it sends only for a signed-in player
        // with changes, under the sign-in id.
        SaveSystem::SyncWithDatabase({}, false, "");
        w.Settle();
    }
};

TEST_F(Sync, TheFirstUploadCarriesEveryFieldUnderTheSignInId) {
    ASSERT_TRUE(SaveSystem::anyUpdateForServer);
    Result result;
    SaveSystem::SyncWithDatabase(result.Callback(), false, "");
    w.Settle();
    ASSERT_EQ(server.Requests().size(), 1u);
    // Kept in a local so that the reference taken from it stays valid for the rest of the test.
    const auto requests = server.Requests();
    const auto& request = requests[0];
    EXPECT_EQ(request.path, "/DUNVEX/SaveSystem.php");
    EXPECT_EQ(request.Field("Event"), "SyncPlayerData");
    EXPECT_EQ(request.Field("authID"), kSignInId);
    EXPECT_EQ(request.PacketFields(), SaveSystemPacketForWeb::Fields::AllFields());
    EXPECT_EQ(request.PacketValue("Gold"), "100");
    EXPECT_EQ(result.calls, 1);
    EXPECT_TRUE(result.success);
    EXPECT_FALSE(result.error.has_value());
    EXPECT_FALSE(SaveSystem::anyUpdateForServer);
}

TEST_F(Sync, LaterUploadsCarryExactlyTheChangedFields) {
    Decide();
    SaveSystem::PlayerData()->SetGold(250);
    // Goes straight into the list without a setter of the record. It is still sent, because the
    // packer compares whole fields with their confirmed texts.
    SaveSystem::PlayerData()->Cars()->push_back(std::make_shared<SaveSystemDataArchitecture::Car>());
    Decide();
    ASSERT_EQ(server.Requests().size(), 2u);
    EXPECT_EQ(server.Requests()[1].PacketFields(), (std::vector<std::string>{"Cars", "Gold"}));
    EXPECT_EQ(server.Requests()[1].PacketValue("Gold"), "250");
    // A change inside a nested object is enough to raise the flag, and just its top-level field is
    // sent.
    SaveSystem::PlayerData()->ExpData()->SetTotalExp(10);
    Decide();
    ASSERT_EQ(server.Requests().size(), 3u);
    EXPECT_EQ(server.Requests()[2].PacketFields(), (std::vector<std::string>{"ExpData"}));
}

TEST_F(Sync, AFailedUploadIsPackedAgainAtTheNextDecision) {
    // The HTTP status is 200, but the body reports an error, and that counts as a failed upload.
    server.Queue({200, "((WebServerError))Unknown"});
    Result failed;
    SaveSystem::SyncWithDatabase(failed.Callback(), false, "");
    w.Settle();
    EXPECT_EQ(failed.calls, 1);
    EXPECT_FALSE(failed.success);
    EXPECT_EQ(failed.error->Error(), ErrorType::Unknown);
    EXPECT_TRUE(SaveSystem::anyUpdateForServer);

    Decide();
    ASSERT_EQ(server.Requests().size(), 2u);
    EXPECT_EQ(server.Requests()[1].PacketFields(), SaveSystemPacketForWeb::Fields::AllFields());
    EXPECT_FALSE(SaveSystem::anyUpdateForServer);

    // A change whose upload fails goes again together with the next change.
    SaveSystem::PlayerData()->SetGold(5);
    // The reverse case: a body that reports success does not count when the status is 500. Gold
    // therefore stays unconfirmed and goes again with UserLevel.
    server.Queue({500, "((Successful))"});
    Decide();
    SaveSystem::PlayerData()->SetUserLevel(2);
    Decide();
    ASSERT_EQ(server.Requests().size(), 4u);
    EXPECT_EQ(server.Requests()[2].PacketFields(), (std::vector<std::string>{"Gold"}));
    EXPECT_EQ(server.Requests()[3].PacketFields(), (std::vector<std::string>{"UserLevel", "Gold"}));
}

TEST_F(Sync, AChangeMadeWhileAnUploadIsUnderwayWaitsForTheNextDecision) {
    server.Hold();
    Result result;
    SaveSystem::SyncWithDatabase(result.Callback(), false, "");
    // The request has reached the server, so its content is fixed and the new amount below can no
    // longer be part of it.
    ASSERT_TRUE(w.StepUntil([&] { return server.Requests().size() == 1; }));
    SaveSystem::PlayerData()->SetGold(42);
    server.Release();
    w.Settle();
    EXPECT_TRUE(result.success);
    // The upload succeeded, but the record has changed since it was packed. Lowering the flag here
    // would leave the 42 unsent until some other change.
    EXPECT_TRUE(SaveSystem::anyUpdateForServer);
    Decide();
    ASSERT_EQ(server.Requests().size(), 2u);
    EXPECT_EQ(server.Requests()[1].PacketFields(), (std::vector<std::string>{"Gold"}));
}

struct OverlapCase {
    const char* name;
    ScriptedServer::Reply firstReply;
    bool firstConfirmed;
    // What the waiting upload carries once the first has ended.
    std::vector<std::string> secondFields;
};
// Found by the test framework when it prints a parameter, so failures show the case's name instead
// of raw bytes.
void PrintTo(const OverlapCase& c, std::ostream* os) {
    *os << c.name;
}
struct SyncOverlap : Sync, ::testing::WithParamInterface<OverlapCase> {};

TEST_P(SyncOverlap, AnUploadAskedForWhileOneIsInFlightWaitsForItThenSendsWhatIsStillUnconfirmed) {
    const OverlapCase& c = GetParam();
    server.Queue(c.firstReply);
    server.Hold();
    Result first, second;
    SaveSystem::SyncWithDatabase(first.Callback(), false, "");
    ASSERT_TRUE(w.StepUntil([&] { return server.Requests().size() == 1; }));
    // Right after a sign-in a second decision comes 16 ms later, with a change of its own.
    SaveSystem::PlayerData()->SetGold(250);
    SaveSystem::SyncWithDatabase(second.Callback(), true, "");
    // The condition is never true, so this simply lets time pass up to the limit, giving a second
    // request the chance to go out too early.
    w.StepUntil([] { return false; }, 40);
    EXPECT_EQ(server.Requests().size(), 1u) << "two uploads were in flight at once";
    EXPECT_EQ(second.calls, 0);

    server.Release();
    ASSERT_TRUE(w.StepUntil([&] { return second.calls == 1; }));
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(first.success, c.firstConfirmed);
    EXPECT_TRUE(second.success);
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].PacketValue("Gold"), "100");
    // The waiting upload is packed after the first has ended, so its fields depend on how that one
    // went.
    EXPECT_EQ(requests[1].PacketFields(), c.secondFields);
    EXPECT_EQ(requests[1].PacketValue("Gold"), "250");
    EXPECT_FALSE(SaveSystem::anyUpdateForServer);
}
// If the first upload is confirmed, Gold at 100 is on the server and the change to 250 is all that
// differs. If it is refused nothing is confirmed, and the second has to carry every field, with
// 250 already in it.
INSTANTIATE_TEST_SUITE_P(
    , SyncOverlap,
    ::testing::Values(OverlapCase{"the first confirmed", {200, "((Successful))"}, true, {"Gold"}},
                      OverlapCase{"the first refused",
                                  {200, "((WebServerError))Unknown"},
                                  false,
                                  SaveSystemPacketForWeb::Fields::AllFields()}));

TEST_F(Sync, AnUploadWhoseClientWentAwayDoesNotHoldBackTheNextOne) {
    server.Hold();
    Result lost;
    SaveSystem::SyncWithDatabase(lost.Callback(), false, "");
    ASSERT_TRUE(w.StepUntil([&] { return server.Requests().size() == 1; }));
    // The client disappears while its answer is still held back, so that upload can no longer
    // finish in the normal way. Later uploads must not wait for it.
    engine::Destroy(&w.web->gameObject());
    w.world.Step();
    server.Release();
    w.AddWebClient(server.BaseUrl());
    Result next;
    SaveSystem::SyncWithDatabase(next.Callback(), true, "");
    ASSERT_TRUE(w.StepUntil([&] { return next.calls == 1; }));
    EXPECT_TRUE(next.success);
    ASSERT_EQ(server.Requests().size(), 2u);
    // The lost upload was not confirmed, even though the server received it, so everything is sent
    // again.
    EXPECT_EQ(server.Requests()[1].PacketFields(), SaveSystemPacketForWeb::Fields::AllFields());
}

TEST_F(Sync, TheUploadCarriesTheRecordAsItWasWhenTheDecisionWasTaken) {
    {
        std::promise<void> go;
        std::shared_future<void> released = go.get_future().share();
        // These tasks block until released and so keep pool threads busy. With no more than eight
        // threads, the packing cannot start before the amount below is changed.
        for (int i = 0; i < 8; ++i) engine::TaskPool::Run([released] { released.wait(); });
        SaveSystem::SyncWithDatabase({}, false, "");
        // Set after the decision but before the packing. The upload still says 100, so the
        // record's content is taken during the call and not when the task runs.
        SaveSystem::PlayerData()->SetGold(999);
        go.set_value();
    }
    w.Settle();
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].PacketValue("Gold"), "100");
}

TEST_F(Sync, ThePackerWorksOnlyUnderTheSaveLock) {
    std::promise<void> go;
    std::shared_future<void> released = go.get_future().share();
    for (int i = 0; i < 8; ++i) engine::TaskPool::Run([released] { released.wait(); });
    SaveSystem::SyncWithDatabase({}, false, "");
    // Taken while the pool is still blocked, so the packing task has to meet a lock that is
    // already held.
    std::unique_lock held(SaveSystem::lockObject());
    go.set_value();
    // Leaves the task ample time to finish if it ignored the lock; its result would then be
    // waiting in the main thread's queue.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(MainThreadDispatcher::PendingCount(), 0u)
        << "the packing task finished while the lock was held";
    // Has to come before settling, as the packing could not finish otherwise.
    held.unlock();
    w.Settle();
    EXPECT_EQ(server.Requests().size(), 1u);
}

TEST_F(Sync, NothingChangedCallsBackWithSuccessAndSendsNothing) {
    Decide();
    Result result;
    // Raised by hand although all fields are confirmed. The forced call then finds nothing to
    // pack, reports success and sends no request.
    SaveSystem::anyUpdateForServer = true;
    SaveSystem::SyncWithDatabase(result.Callback(), true, "");
    w.Settle();
    EXPECT_EQ(result.calls, 1);
    EXPECT_TRUE(result.success);
    EXPECT_FALSE(result.error.has_value());
    EXPECT_TRUE(SaveSystem::anyUpdateForServer) << "the flag is left as it was";
    EXPECT_EQ(server.Requests().size(), 1u);
}

TEST_F(Sync, AnUnwantedSynchronisationNeverCallsBack) {
    Decide();
    Result result;
    SaveSystem::SyncWithDatabase(result.Callback(), false, "");  // nothing changed
    // For the second call the flag is raised, so being a guest is the one reason left to refuse
    // it. Callers must not wait for a callback from an unforced call.
    w.save->loginInfo->GuestLogin();
    SaveSystem::anyUpdateForServer = true;
    SaveSystem::SyncWithDatabase(result.Callback(), false, "");  // a guest
    w.Settle();
    EXPECT_EQ(result.calls, 0);
    EXPECT_EQ(server.Requests().size(), 1u);
}

TEST_F(Sync, AGuestIsUploadedOnlyWhenForced) {
    w.save->loginInfo->GuestLogin();
    ASSERT_TRUE(SaveSystem::anyUpdateForServer);
    // Runs past the 180-second timer and then saves as well, so both ordinary ways to an upload
    // are tried for the guest.
    w.world.RunFor(181, 1.0f / 3);
    SaveSystem::Save();
    w.Settle();
    EXPECT_TRUE(server.Requests().empty());

    Result result;
    // Forcing lifts the guest rule, and the id given here is sent as authID in place of one from
    // the login.
    SaveSystem::SyncWithDatabase(result.Callback(), true, "g-new-account-0001");
    w.Settle();
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].Field("authID"), "g-new-account-0001");
    EXPECT_TRUE(result.success);
}

TEST_F(Sync, AnotherAccountsFirstUploadCarriesEveryField) {
    Decide();
    Result result;
    // The record is unchanged since the last upload, but that one was confirmed for another id, so
    // all 15 fields go out again.
    SaveSystem::SyncWithDatabase(result.Callback(), true, "g-other-account-0002");
    w.Settle();
    ASSERT_EQ(server.Requests().size(), 2u);
    EXPECT_EQ(server.Requests()[1].Field("authID"), "g-other-account-0002");
    EXPECT_EQ(server.Requests()[1].PacketFields().size(), 15u);
}

TEST_F(Sync, TheTimerDecidesEvery180SecondsOfRealTimeEvenWhilePaused) {
    // Every answer is an error, which keeps the flag raised, so each timer decision leads to a
    // request that can be counted.
    server.ReplyWith({200, "((WebServerError))Unknown"});
    engine::Time::SetTimeScale(0);
    const float gameTime = engine::Time::time();
    // 178 seconds fall short of the 180, and the 2.5 that follow bring the total to 180.5 and set
    // off the first decision.
    w.world.RunFor(178, 1.0f / 3);
    w.Settle();
    EXPECT_TRUE(server.Requests().empty());
    w.world.RunFor(2.5f, 1.0f / 3);
    w.Settle();
    ASSERT_EQ(server.Requests().size(), 1u);
    // The upload failed, so the flag stays raised; the next decision comes 180 s after this one.
    w.world.RunFor(176, 1.0f / 3);
    // About 356.5 seconds have been run, still under two full periods. The 4 seconds after this
    // take it past 360.
    w.Settle();
    EXPECT_EQ(server.Requests().size(), 1u);
    w.world.RunFor(4, 1.0f / 3);
    w.Settle();
    EXPECT_EQ(server.Requests().size(), 2u);
    // Game time stood still throughout, so the timer cannot have been using it.
    EXPECT_EQ(engine::Time::time(), gameTime);
}

TEST_F(Sync, ASceneLoadSavesAndUploads) {
    engine::SceneManager::Register("First", 0, [](engine::Scene&) {});
    engine::SceneManager::Register("Second", 1, [](engine::Scene&) {});
    // These objects have to survive the scene changes, or the save system and its client would be
    // gone before the upload could run.
    for (engine::Component* c : std::initializer_list<engine::Component*>{w.save, w.web, w.dispatcher, w.hub})
        engine::DontDestroyOnLoad(c->gameObject());
    w.world.LoadScene("First");
    w.world.LoadScene("Second");
    w.Settle();
    EXPECT_TRUE(std::filesystem::exists(w.DataFile()));
    // One request for the two loads, carrying the complete record.
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].PacketFields().size(), 15u);
}

TEST_F(Sync, WithoutTheWebClientNothingHappens) {
    engine::Destroy(&w.web->gameObject());
    w.world.Step();
    Result result;
    // Even a forced call does nothing without a client, and it does not report a failure either,
    // so the caller hears nothing.
    SaveSystem::SyncWithDatabase(result.Callback(), true, "");
    w.Settle();
    EXPECT_EQ(result.calls, 0);
    EXPECT_TRUE(server.Requests().empty());
}

TEST(SyncWithTheWebServer, TheUploadedFieldsReadBackAsTheSaveHoldsThem) {
    web::testing::TestServer server;
    SaveWorld w;
    w.AddWebClient(server.server->BaseUrl());
    w.LogIn(Method::PlayGames, kSignInId);
    auto record = SaveSystem::PlayerData();
    // Split in two because a hex escape takes in every hex digit that follows, and the letter e is
    // one. The name carries a two-byte UTF-8 character through the whole round trip.
    record->SetUsername(
        std::string("Ay\xC5\x9F"
                    "e"));
    record->SetGold(-20);
    record->SetCash(5000);
    auto car = std::make_shared<SaveSystemDataArchitecture::Car>();
    car->SetId(std::string("Golf"));
    record->Cars()->push_back(car);
    record->SettingsData()->SetFps(60);

    Result result;
    SaveSystem::SyncWithDatabase(result.Callback(), false, "");
    ASSERT_TRUE(w.SettleUntil([&] { return result.calls == 1; }));
    ASSERT_TRUE(result.success);

    std::optional<PlayerDataForWeb> stored;
    // Reads the account back from the server through the client, so storing and loading are both
    // covered.
    w.web->GetPlayerDataFromDatabase(
        kSignInId, [&](bool ok, std::optional<WebServerError>, std::optional<PlayerDataForWeb> data) {
            EXPECT_TRUE(ok);
            stored = data;
        });
    ASSERT_TRUE(w.SettleUntil([&] { return stored.has_value(); }));
    auto save = engine::Json::parse(SaveSystem::SerializeData(*record));
    EXPECT_EQ(stored->Text("Username"),
              "Ay\xC5\x9F"
              "e");
    EXPECT_EQ(stored->Number("Gold"), -20);
    EXPECT_EQ(stored->Number("Cash"), 5000);
    EXPECT_EQ(stored->AuthID, kSignInId);
    // Structured fields come back as the exact JSON text of the save, while the name is plain text
    // and the amounts are numbers.
    EXPECT_EQ(stored->Text("Cars"), save["Cars"].dump());
    EXPECT_EQ(stored->Text("SettingsData"), save["SettingsData"].dump());
    EXPECT_EQ(stored->Text("OtherData"), save["OtherData"].dump());
}

}  // namespace
