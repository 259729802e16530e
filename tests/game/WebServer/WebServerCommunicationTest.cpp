/*
 * Drives the game's web client over real sockets. One fixture talks to a test server with a
 * database, for full round trips; the other to a scripted server that returns chosen replies,
 * holds them back and shows the forms it was sent. Requests finish later, so a test hands over a
 * callback that fills a Reply, settles the world until its call count rises, and only then reads
 * the result. The time-out and the logging flag are static members of the client, so tests set
 * them on the class and not on one client.
 */
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

#include "game/SystemsAndManagers/SaveSystem/SaveWorld.h"
#include "game/WebServer/ScriptedServer.h"
#include "server/TestServer.h"

namespace {

using namespace save_testing;
using testing_web::ScriptedServer;
using Method = LoginInfo::LoginMethod;

// The last four characters, cdef, are the part the logging test expects to stay readable.
const char* kSignInId = "g-0123456789abcdef";

// What one callback was given, and how often it was called.
template <typename Record>
struct Reply {
    // Counted rather than flagged, so that a callback called twice is noticed.
    int calls = 0;
    bool success = false;
    std::optional<WebServerError> error;
    std::optional<Record> record;
    // The callback keeps a pointer to this Reply, so the Reply must neither move nor go away while
    // a request can still answer.
    auto WithRecord() {
        return [this](bool ok, std::optional<WebServerError> e, std::optional<Record> r) {
            ++calls;
            success = ok;
            error = std::move(e);
            record = std::move(r);
        };
    }
    // For operations that hand back no record. The Record type plays no part then, and the tests
    // write Reply<int>.
    auto Plain() {
        return [this](bool ok, std::optional<WebServerError> e) {
            ++calls;
            success = ok;
            error = std::move(e);
        };
    }
    // Reading an empty optional is undefined, so a missing error becomes -1 and the comparison in
    // the test can report it.
    ErrorType Error() const { return error ? error->Error() : static_cast<ErrorType>(-1); }
};

// A loopback port with nothing listening on it.
int ClosedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The braces leave the port at zero, which asks the system to pick a free one.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    // After bind the system knows the chosen port, and getsockname reads it back. The socket never
    // listens and is then closed, so connecting to that port is refused.
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    // The port is stored in network byte order and has to be turned round before it goes into a
    // URL.
    return ntohs(address.sin_port);
}

// Members are destroyed in reverse order, so the world and its client go before the server they
// talk to. The client is added in SetUp because the URL comes from the running server.
struct RealServer : ::testing::Test {
    web::testing::TestServer server;
    SaveWorld w;
    void SetUp() override { w.AddWebClient(server.server->BaseUrl()); }
};

TEST_F(RealServer, TheUserIdIsStoredWithoutMarkingTheRecordAndSavedAtOnce) {
    w.LogIn(Method::PlayGames, kSignInId);
    // Cleared after the login, so that a true value further down could only come from storing the
    // id.
    SaveSystem::anyUpdateForServer = false;
    Reply<int> reply;
    w.web->GetUserIDAndSetIt(kSignInId, reply.Plain());
    ASSERT_TRUE(w.SettleUntil([&] { return reply.calls > 0; }));
    EXPECT_TRUE(reply.success);
    const std::string userId = server.database->UserIdFor(kSignInId);
    EXPECT_FALSE(userId.empty());
    EXPECT_EQ(SaveSystem::PlayerData()->UserID(), userId);
    EXPECT_FALSE(SaveSystem::anyUpdateForServer);
    // Reads the id back from the data file, which shows that it was saved and not just held in
    // memory.
    EXPECT_EQ(SaveSystem::DeserializeData(SaveWorld::Deciphered(w.DataFile()))->UserID(), userId);

    // The main menu asks without a callback.
    SaveSystem::PlayerData()->SetUserID(std::string());
    // There is no call count to wait for here. The id was emptied first so that its return can
    // serve as the signal instead.
    w.web->GetUserIDAndSetIt(kSignInId, {});
    ASSERT_TRUE(w.SettleUntil([&] { return !SaveSystem::PlayerData()->UserID().empty(); }));
    EXPECT_EQ(SaveSystem::PlayerData()->UserID(), userId);
    EXPECT_EQ(reply.calls, 1);
}

TEST_F(RealServer, AStoredRecordIsFetchedAndAnUnknownPlayerIsNotFound) {
    // Puts the record into the database without going through the client. Gold is uploaded as the
    // text -20 and is read below as a number.
    ASSERT_EQ(server.Sync(kSignInId, {{"Username", "Ana"}, {"Gold", "-20"}, {"Cars", R"([{"Id":"Golf"}])"}}),
              "((Successful))");
    Reply<PlayerDataForWeb> found;
    w.web->GetPlayerDataFromDatabase(kSignInId, found.WithRecord());
    Reply<PlayerDataForWeb> missing;
    // Both requests are under way together, so each answer has to find its own callback.
    w.web->GetPlayerDataFromDatabase("g-nobody-000000000", missing.WithRecord());
    ASSERT_TRUE(w.SettleUntil([&] { return found.calls > 0 && missing.calls > 0; }));

    ASSERT_TRUE(found.success);
    EXPECT_FALSE(found.error.has_value());
    ASSERT_TRUE(found.record);
    EXPECT_EQ(found.record->UserID, server.database->UserIdFor(kSignInId));
    EXPECT_EQ(found.record->AuthID, kSignInId);
    EXPECT_EQ(found.record->Text("Username"), "Ana");
    EXPECT_EQ(found.record->Number("Gold"), -20);
    EXPECT_EQ(found.record->Text("Cars"), R"([{"Id":"Golf"}])");
    // ExpData was never uploaded, yet it arrives as an empty text and not as an absent one.
    EXPECT_EQ(found.record->Text("ExpData"), "");

    EXPECT_FALSE(missing.success);
    EXPECT_EQ(missing.Error(), ErrorType::PlayerNotFound);
    EXPECT_FALSE(missing.record.has_value());
    // The wait made sure of at least one call each, so a sum of 2 means exactly one each.
    EXPECT_EQ(found.calls + missing.calls, 2);
}

TEST_F(RealServer, EachPromotionReplyComesBackAsARewardOrItsError) {
    using web::testing::Reward;
    // SUMMER has no limit, GONE has 0 left to give and OLD lists only version 0.0.1, which leads
    // to the sold-out and version errors in the table below.
    server.database->AddCodePromotion({"SUMMER", Reward(500, 0, {"Golf"}), std::nullopt, {}});
    server.database->AddCodePromotion({"GONE", Reward(1, 1), 0, {}});
    server.database->AddCodePromotion({"OLD", Reward(1, 1), std::nullopt, {"0.0.1"}});
    const std::string userId = server.database->UserIdFor(kSignInId);
    // This promotion belongs to one user id. Its money is negative, to show that a reward can also
    // take money away.
    server.database->AddPrivatePromotion({userId, Reward(-300, 10), {}});

    struct Case {
        std::string code;
        std::optional<ErrorType> error;
    };
    const std::vector<Case> codes{{"SUMMER", std::nullopt},
                                  {"NOSUCHCODE", ErrorType::PromoNotFound},
                                  {"GONE", ErrorType::PromoSoldOut},
                                  {"OLD", ErrorType::GameVersionNotSupportingForThisPromo}};
    // Made at full size at once, since growing the vector later would move the Replies that
    // callbacks point to. With 4 codes, slots 0 to 3 are theirs and slots 4 and 5 serve the
    // private promotion.
    std::vector<Reply<PromoReward>> replies(codes.size() + 2);
    // All codes are sent before any answer is awaited. The order of the answers does not matter
    // because each has its own slot.
    for (size_t i = 0; i < codes.size(); ++i) w.web->ApplyPromo(codes[i].code, replies[i].WithRecord());
    ASSERT_TRUE(w.SettleUntil([&] {
        return std::all_of(replies.begin(), replies.begin() + static_cast<long>(codes.size()),
                           [](const auto& r) { return r.calls > 0; });
    }));
    for (size_t i = 0; i < codes.size(); ++i) {
        SCOPED_TRACE(codes[i].code);
        EXPECT_EQ(replies[i].calls, 1);
        EXPECT_EQ(replies[i].success, !codes[i].error);
        if (codes[i].error) {
            EXPECT_EQ(replies[i].Error(), *codes[i].error);
            EXPECT_FALSE(replies[i].record.has_value());
        }
    }
    // Stops the test if no record came, because the next lines dereference it.
    ASSERT_TRUE(replies[0].record);
    EXPECT_EQ(replies[0].record->money, 500);
    EXPECT_EQ(*replies[0].record->cars, (std::vector<std::string>{"Golf"}));

    auto& privateReward = replies[codes.size()];
    auto& nothingLeft = replies[codes.size() + 1];
    w.web->CheckPrivatePromo(userId, privateReward.WithRecord());
    ASSERT_TRUE(w.SettleUntil([&] { return privateReward.calls > 0; }));
    // Sent only after the first check was answered, as the first has to use the promotion up. Sent
    // together, either request could have received it.
    w.web->CheckPrivatePromo(userId, nothingLeft.WithRecord());
    ASSERT_TRUE(w.SettleUntil([&] { return nothingLeft.calls > 0; }));
    ASSERT_TRUE(privateReward.success);
    EXPECT_EQ(privateReward.record->money, -300);
    EXPECT_EQ(privateReward.record->gold, 10);
    EXPECT_FALSE(nothingLeft.success);
    EXPECT_EQ(nothingLeft.Error(), ErrorType::PromoNotFoundForPlayer);
}

// The server is declared first and so outlives the world. Its destructor releases replies still
// held, which lets a test end while a request is waiting.
struct Scripted : ::testing::Test {
    ScriptedServer server;
    SaveWorld w;
    void SetUp() override { w.AddWebClient(server.BaseUrl()); }
};

TEST_F(Scripted, EachOperationPostsItsFormFieldsInOrder) {
    Reply<int> sync, userId;
    Reply<PlayerDataForWeb> data;
    Reply<PromoReward> apply, check;
    SaveSystemPacketForWeb packets;
    // A null packet list is still posted, as an empty JSON list: the %5B%5D expected below is []
    // encoded.
    w.web->SyncLocalDataWithDatabase(kSignInId, nullptr, sync.Plain());
    // The name is split in two literals because a hex escape takes in every hex digit that
    // follows, and the letter e is one.
    packets.packets = std::make_shared<std::vector<SaveSystemPacketForWeb::Packet>>(
        std::vector<SaveSystemPacketForWeb::Packet>{{"Username",
                                                     "Ay\xC5\x9F"
                                                     "e"},
                                                    {"Gold", "5"}});
    w.web->SyncLocalDataWithDatabase(kSignInId, &packets, sync.Plain());
    packets.packets->clear();  // copied already
    w.web->GetPlayerDataFromDatabase(kSignInId, data.WithRecord());
    w.web->GetUserIDAndSetIt(kSignInId, userId.Plain());
    w.web->ApplyPromo(" CODE ", apply.WithRecord());
    w.web->CheckPrivatePromo("u-7", check.WithRecord());
    // Waits for the six requests to arrive, not for their answers, since only the posted forms are
    // compared.
    ASSERT_TRUE(w.SettleUntil([&] { return server.Requests().size() == 6; }));

    std::vector<std::pair<std::string, std::string>> seen;
    for (const auto& request : server.Requests()) seen.emplace_back(request.path, request.body);
    // Requests may reach the server in any order, so both lists are sorted before they are
    // compared. Only the order of the fields inside a body is tested.
    std::sort(seen.begin(), seen.end());
    const std::string version = engine::Application::version();
    std::vector<std::pair<std::string, std::string>> expected{
        {"/DUNVEX/PromoManager.php", "Event=ApplyPromo&promoID=%20CODE%20&gameVersion=" + version},
        {"/DUNVEX/PromoManager.php", "Event=CheckPrivatePromo&userID=u-7&gameVersion=" + version},
        {"/DUNVEX/SaveSystem.php", std::string("Event=GetData&authID=") + kSignInId},
        {"/DUNVEX/SaveSystem.php", std::string("Event=GetUserID&authID=") + kSignInId},
        {"/DUNVEX/SaveSystem.php",
         std::string("Event=SyncPlayerData&authID=") + kSignInId + "&packets=%5B%5D"},
        {"/DUNVEX/SaveSystem.php",
         std::string("Event=SyncPlayerData&authID=") + kSignInId + "&packets=" +
             engine::http::HttpClient::EncodeForm({{"", R"([{"field":"Username","value":"Ay\u015fe"},)"
                                                        R"({"field":"Gold","value":"5"}])"}})
                 .substr(1)},
    };
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(seen, expected);
}

TEST_F(Scripted, RepliesThatAreNotWhatTheOperationExpectsFailWithTheirError) {
    enum class Op { Sync, GetData, GetUserID, ApplyPromo, CheckPrivatePromo };
    struct Case {
        const char* what;
        Op op;
        ScriptedServer::Reply reply;
        std::optional<ErrorType> error;  // none: success
    };
    // A reply is a marker followed by its content. An upload needs the success marker alone, while
    // fetching a record or a user id also needs usable content after it. Error names must match in
    // case. The HTTP status outranks the body: a 500 that names PromoSoldOut still gives
    // NonConnection.
    const std::vector<Case> cases{
        {"an upload's bare success", Op::Sync, {200, "((Successful))"}, std::nullopt},
        {"an upload's success with text after it", Op::Sync, {200, "((Successful))stored"}, std::nullopt},
        {"a plain word", Op::Sync, {200, "OK"}, ErrorType::Unknown},
        {"an empty body", Op::Sync, {200, ""}, ErrorType::Unknown},
        {"a known error", Op::GetData, {200, "((WebServerError))PlayerNotFound"}, ErrorType::PlayerNotFound},
        {"an error name in the wrong case",
         Op::GetData,
         {200, "((WebServerError))playernotfound"},
         ErrorType::Unknown},
        {"an error the game does not know",
         Op::GetData,
         {200, "((WebServerError))Banned"},
         ErrorType::Unknown},
        {"a success that is no JSON", Op::GetData, {200, "((Successful)){\"UserID\":"}, ErrorType::Unknown},
        {"a success with nothing after it", Op::GetData, {200, "((Successful))"}, ErrorType::Unknown},
        {"a success that is no record", Op::GetData, {200, "((Successful))[1,2]"}, ErrorType::Unknown},
        {"a record", Op::GetData, {200, R"(((Successful)){"UserID":"u-1","Gold":3})"}, std::nullopt},
        {"an HTTP error whose body names an error",
         Op::ApplyPromo,
         {500, "((WebServerError))PromoSoldOut"},
         ErrorType::NonConnection},
        {"a missing page", Op::CheckPrivatePromo, {404, "((Successful)){}"}, ErrorType::NonConnection},
        {"a reward with a text amount",
         Op::ApplyPromo,
         {200, R"(((Successful)){"Money":"lots"})"},
         ErrorType::Unknown},
        {"a reward", Op::CheckPrivatePromo, {200, R"(((Successful)){"Money":5})"}, std::nullopt},
        {"an empty user id", Op::GetUserID, {200, "((Successful))"}, ErrorType::Unknown},
        {"a user id", Op::GetUserID, {200, "((Successful))u-55"}, std::nullopt},
    };
    w.LogIn(Method::Guest);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Queued before the request is made, so this request takes this reply and not the default
        // one.
        server.Queue(c.reply);
        int calls = 0;
        bool success = false;
        std::optional<WebServerError> error;
        // Captures variables of this pass of the loop by reference, so the pass must not end
        // before the callback has run.
        auto plain = [&](bool ok, std::optional<WebServerError> e) {
            ++calls;
            success = ok;
            error = e;
        };
        // The record parameter is generic because player data and rewards arrive as different
        // types. For both, a record must be present exactly when the call succeeded.
        auto withRecord = [&](bool ok, std::optional<WebServerError> e, auto r) {
            plain(ok, e);
            EXPECT_EQ(r.has_value(), ok);
        };
        switch (c.op) {
            case Op::Sync:
                w.web->SyncLocalDataWithDatabase(kSignInId, nullptr, plain);
                break;
            case Op::GetData:
                w.web->GetPlayerDataFromDatabase(kSignInId, withRecord);
                break;
            case Op::GetUserID:
                w.web->GetUserIDAndSetIt(kSignInId, plain);
                break;
            case Op::ApplyPromo:
                w.web->ApplyPromo("CODE", withRecord);
                break;
            case Op::CheckPrivatePromo:
                w.web->CheckPrivatePromo("u-1", withRecord);
                break;
        }
        ASSERT_TRUE(w.SettleUntil([&] { return calls > 0; }));
        // Settles a little longer, so that a second callback would still be counted.
        w.Settle(3);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(success, !c.error);
        EXPECT_EQ(error.has_value(), c.error.has_value());
        // Checks both sides first, because a mismatch above does not stop the test and the error
        // may be empty.
        if (c.error && error) {
            EXPECT_EQ(error->Error(), *c.error);
        }
    }
    // Only the reply that held a user id stored one.
    EXPECT_EQ(SaveSystem::PlayerData()->UserID(), "u-55");
}

TEST_F(Scripted, AnEmptyUserIdStoresNothing) {
    w.LogIn(Method::PlayGames, kSignInId);
    // Nothing is queued in this test, so the server gives its default reply, the success marker
    // with no id after it. The stored id must survive that.
    SaveSystem::PlayerData()->SetUserID(std::string("u-kept"));
    Reply<int> reply;
    w.web->GetUserIDAndSetIt(kSignInId, reply.Plain());
    ASSERT_TRUE(w.SettleUntil([&] { return reply.calls > 0; }));
    EXPECT_EQ(reply.Error(), ErrorType::Unknown);
    EXPECT_EQ(SaveSystem::PlayerData()->UserID(), "u-kept");
    // Neither the login nor SetUserID has written the file, so its absence shows that the refused
    // id caused no save.
    EXPECT_FALSE(std::filesystem::exists(w.DataFile()));
}

TEST_F(Scripted, ASlowServerTimesOutAsNoConnection) {
    // Kept short so that the test need not sit through a normal time-out.
    WebServerCommunication::requestTimeOutSeconds = 0.3;
    server.Hold();
    Reply<PlayerDataForWeb> reply;
    w.web->GetPlayerDataFromDatabase(kSignInId, reply.WithRecord());
    ASSERT_TRUE(w.SettleUntil([&] { return reply.calls > 0; }));
    // Lets the late answer go out after the failure was reported. It must not cause a second call.
    server.Release();
    w.Settle(3);
    EXPECT_EQ(reply.calls, 1);
    EXPECT_EQ(reply.Error(), ErrorType::NonConnection);
    EXPECT_FALSE(reply.record.has_value());
}

TEST_F(Scripted, AClientDestroyedMidRequestNeverCallsBack) {
    server.Hold();
    Reply<PromoReward> reply;
    w.web->ApplyPromo("CODE", reply.WithRecord());
    // Waits until the request has reached the server, so that the client is destroyed with it
    // truly under way.
    ASSERT_TRUE(w.StepUntil([&] { return server.Requests().size() == 1; }));
    engine::Destroy(&w.web->gameObject());
    // The step carries out the destruction before the reply is released. The other way round, the
    // answer could arrive while the client still lives.
    w.world.Step();
    server.Release();
    w.Settle();
    EXPECT_EQ(reply.calls, 0);
}

TEST(WebClientWithoutServer, ARefusedConnectionIsNoConnection) {
    SaveWorld w;
    // The address ends in a slash, which the client has to drop: the last character left is the X
    // of DUNVEX.
    w.AddWebClient("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/DUNVEX/");
    EXPECT_EQ(w.web->WebServerURL.back(), 'X');
    Reply<int> reply;
    w.web->SyncLocalDataWithDatabase(kSignInId, nullptr, reply.Plain());
    ASSERT_TRUE(w.SettleUntil([&] { return reply.calls > 0; }));
    EXPECT_EQ(reply.calls, 1);
    EXPECT_FALSE(reply.success);
    EXPECT_EQ(reply.Error(), ErrorType::NonConnection);
}

TEST_F(Scripted, DevelopmentBuildsLogEachRequestWithTheIdMaskedAndTheBodyCut) {
    // Has to be set before Start, after which Logging is expected to be on.
    engine::Application::SetDevelopmentBuild(true);
    w.web->Start();
    ASSERT_TRUE(WebServerCommunication::Logging);
    // The 400 filler characters push the body well past the length at which the log cuts it.
    const std::string body = std::string(R"(((Successful)){"AuthID":")") + kSignInId + R"(","Cars":")" +
                             std::string(400, 'x') + "\"}";
    server.ReplyWith({200, body});
    engine::LogCapture log;
    Reply<PlayerDataForWeb> reply;
    w.web->GetPlayerDataFromDatabase(kSignInId, reply.WithRecord());
    ASSERT_TRUE(w.SettleUntil([&] { return reply.calls > 0; }));
    ASSERT_TRUE(reply.success);

    std::string line;
    for (const auto& l : log.Lines())
        if (l.text.find("<color=red>URL :</color> ") == 0) line = l.text;
    ASSERT_FALSE(line.empty());
    // A find result of 0 means that the line begins with this text.
    EXPECT_EQ(line.find("<color=red>URL :</color> " + server.BaseUrl() +
                        "/SaveSystem.php <color=red>Response :</color> "
                        "((Successful)){\"AuthID\":\"**************cdef\""),
              0u);
    EXPECT_EQ(line.find(kSignInId), std::string::npos);
    // The marker searched for is 19 characters long, so the response starts right after it.
    const std::string response = line.substr(line.find("Response :</color> ") + 19);
    // 200 characters of the body are kept and three dots added, which makes 203.
    EXPECT_EQ(response.size(), 203u);
    EXPECT_EQ(response.substr(200), "...");

    // A request that got no answer logs the internal-error mark.
    server.Hold();
    WebServerCommunication::requestTimeOutSeconds = 0.2;
    Reply<int> failed;
    w.web->SyncLocalDataWithDatabase(kSignInId, nullptr, failed.Plain());
    ASSERT_TRUE(w.SettleUntil([&] { return failed.calls > 0; }));
    server.Release();
    EXPECT_TRUE(log.Contains("<color=red>Response :</color> <<<Internal Error>>>"));
}

TEST_F(Scripted, OtherBuildsLogNoRequest) {
    engine::Application::SetDevelopmentBuild(false);
    // Switched on by hand, so that the silence comes from the kind of build and not from the flag.
    WebServerCommunication::Logging = true;
    engine::LogCapture log;
    Reply<int> reply;
    w.web->SyncLocalDataWithDatabase(kSignInId, nullptr, reply.Plain());
    ASSERT_TRUE(w.SettleUntil([&] { return reply.calls > 0; }));
    // Shows that a request really ran, without which the empty log would prove nothing.
    EXPECT_TRUE(reply.success);
    EXPECT_FALSE(log.Contains("URL :"));
}

}  // namespace
