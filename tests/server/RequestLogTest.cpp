/*
 * Checks what the server writes about requests: first the helpers that mask ids and cut texts,
 * then whole lines gathered from a running server. CapturedLog supplies the options that send the
 * lines into a vector, and the server lives in an inner block that ends before the lines are read.
 * Lines are told apart by their index, so the order and number of requests in a test matter.
 */
#include <mutex>

#include "protocol/web/LogText.h"
#include "server/TestServer.h"
#include "web/RequestLog.h"

using web::RequestLog;
using web::testing::PromoManagerPage;
using web::testing::SaveSystemPage;
using web::testing::TestServer;

namespace {

struct CapturedLog {
    std::mutex mutex;
    std::vector<std::string> lines;

    // The callback keeps a pointer to this object, so the CapturedLog has to outlive the server
    // that gets the options.
    web::WebServer::Options Options(bool dev) {
        web::WebServer::Options options;
        options.logRequests = dev;
        options.log = [this](std::string_view line) {
            // The callback may run on the server's threads, so additions take the lock. The tests
            // read the lines without it, which needs the server to be gone by then.
            std::lock_guard lock(mutex);
            lines.emplace_back(line);
        };
        return options;
    }
};

}  // namespace

TEST(RequestLog, MasksAllButTheLastFourCharacters) {
    // The text keeps its length: 11 characters become 7 stars and the last 4. An id of 4 or fewer
    // has no part left to show and is starred whole.
    EXPECT_EQ(protocol::web::MaskId("g0123456789"), "*******6789");
    EXPECT_EQ(protocol::web::MaskId("abcd"), "****");
    EXPECT_EQ(protocol::web::MaskId(""), "");
}

TEST(RequestLog, CutsLongTextsAndKeepsThemOnOneLine) {
    EXPECT_EQ(protocol::web::CutForLog("a\nb\tc\x01"), "a\\nb\\tc\\x01");
    EXPECT_EQ(protocol::web::CutForLog(std::string(500, 'x')), std::string(200, 'x') + "...");
    // "é" is two bytes; a cut inside it backs off to the character's start.
    EXPECT_EQ(protocol::web::CutForLog(std::string(199, 'x') + "\xC3\xA9"), std::string(199, 'x') + "...");
}

TEST(RequestLog, DevelopmentModeLogsEachRequestWithoutTheSignInIdOrWholeRecords) {
    CapturedLog log;
    {
        TestServer server(log.Options(true));
        const std::string secretId = "g-secret-player-7788";
        server.Sync(secretId,
                    {{"Username", std::string(5000, 'n')}, {"Cars", "[\"" + std::string(5000, 'c') + "\"]"}});
        server.GetData(secretId);
        server.ApplyPromo("NOSUCHCODE", "1.4.0");
    }

    ASSERT_EQ(log.lines.size(), 3u);
    for (const auto& line : log.lines) {
        EXPECT_EQ(line.find("g-secret-player-7788"), std::string::npos) << line;
        EXPECT_EQ(line.find('\n'), std::string::npos);
        // Username and Cars are over 5000 characters each, so a single uncut value would break
        // this bound.
        EXPECT_LT(line.size(), 700u) << "texts are cut to 200 characters";
    }
    EXPECT_NE(log.lines[0].find("authID=****************7788"), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[1].find("-> 200 ((Successful))"), std::string::npos) << log.lines[1];
    EXPECT_NE(log.lines[2].find("((WebServerError))PromoNotFound"), std::string::npos) << log.lines[2];
}

TEST(RequestLog, EveryIdIsMaskedInEveryLine) {
    CapturedLog log;
    std::string userId;
    const std::string first = "g-first-secret-1111";
    const std::string second = "g-second-secret-2222";
    {
        TestServer server(log.Options(true));
        server.Sync(first, {{"Gold", "1"}});
        userId = server.GetUserId(first).substr(14);
        server.database->AddPrivatePromotion({.userId = userId, .reward = {}, .gameVersions = {}});
        // A form may repeat a field: the page reads the first, the line shows them all, masked.
        server.Post(SaveSystemPage, {{"Event", "GetData"}, {"authID", first}, {"authID", second}});
        server.Post(SaveSystemPage, {{"Event", "GetUserID"}, {"authID", second}, {"authID", first}});
        // The value is a list without its closing bracket, with an id inside. The refusal is
        // logged with its reason, which may name the field but must not quote the text.
        server.Post(SaveSystemPage, {{"Event", "SyncPlayerData"},
                                     {"authID", first},
                                     {"packets", R"([{"field":"Cars","value":"[\")" + first + R"(\""}])"}});
        server.CheckPrivatePromo(userId, "1.0");
        server.Post(PromoManagerPage, {{"Event", "CheckPrivatePromo"}, {"userID", "x"}, {"userID", userId}});
        // A form of a hundred ids shows its first fields, every one masked.
        httplib::Params many{{"Event", "GetData"}};
        for (int i = 0; i < 100; ++i) many.emplace("authID", "g-many-" + std::to_string(1000 + i));
        server.Post(SaveSystemPage, many);
    }

    // Adding the promotion goes straight to the database and logs nothing, which leaves eight
    // requests: index 2 is the first form with two ids, 4 the refused sync and 7 the form of a
    // hundred ids.
    ASSERT_EQ(log.lines.size(), 8u);
    for (const auto& line : log.lines) {
        for (const auto& id : {first, second, userId})
            EXPECT_EQ(line.find(id), std::string::npos) << id << " in " << line;
        EXPECT_EQ(line.find("g-many-"), std::string::npos) << line;
    }
    // The " ..." marks where the list of fields was cut off.
    EXPECT_NE(log.lines[7].find(" ... -> 200 ((WebServerError))PlayerNotFound"), std::string::npos)
        << log.lines[7];
    EXPECT_NE(log.lines[2].find("authID=***************1111 authID=****************2222"), std::string::npos)
        << log.lines[2];
    EXPECT_NE(log.lines[4].find("(refused: field Cars is not the JSON text of a list)"), std::string::npos)
        << log.lines[4];
}

TEST(RequestLog, ARequestTheServerRefusesIsLoggedWithItsStatus) {
    CapturedLog log;
    {
        auto options = log.Options(true);
        options.maxPayload = 1024;
        TestServer server(options);
        EXPECT_EQ(server.Sync("g-secret-player-7788", {{"Username", std::string(2048, 'n')}}),
                  "<status 413>");
    }
    ASSERT_EQ(log.lines.size(), 1u);
    // The whole line is compared: a request refused for its size shows just method, path and
    // status, with no form fields.
    EXPECT_EQ(log.lines[0], "POST /DUNVEX/SaveSystem.php -> 413 Payload Too Large");
}

TEST(RequestLog, NothingIsLoggedOutsideDevelopmentMode) {
    CapturedLog log;
    {
        // The callback is set here too, so an empty vector shows that logRequests alone keeps the
        // lines away.
        TestServer server(log.Options(false));
        server.Sync("g-secret-player-7788", {{"Gold", "1"}});
        server.GetData("g-secret-player-7788");
    }
    EXPECT_TRUE(log.lines.empty());
}
