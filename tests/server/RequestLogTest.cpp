#include <mutex>

#include "server/TestServer.h"
#include "web/RequestLog.h"

using web::RequestLog;
using web::testing::TestServer;

namespace {

struct CapturedLog {
    std::mutex mutex;
    std::vector<std::string> lines;

    web::WebServer::Options Options(bool dev) {
        web::WebServer::Options options;
        options.logRequests = dev;
        options.log = [this](std::string_view line) {
            std::lock_guard lock(mutex);
            lines.emplace_back(line);
        };
        return options;
    }
};

}  // namespace

TEST(RequestLog, MasksAllButTheLastFourCharacters) {
    EXPECT_EQ(RequestLog::MaskId("g0123456789"), "*******6789");
    EXPECT_EQ(RequestLog::MaskId("abcd"), "****");
    EXPECT_EQ(RequestLog::MaskId(""), "");
}

TEST(RequestLog, CutsLongTextsAndKeepsThemOnOneLine) {
    EXPECT_EQ(RequestLog::Cut("a\nb\tc\x01"), "a\\nb\\tc\\x01");
    EXPECT_EQ(RequestLog::Cut(std::string(500, 'x')), std::string(200, 'x') + "...");
    // "é" is two bytes; a cut inside it backs off to the character's start.
    EXPECT_EQ(RequestLog::Cut(std::string(199, 'x') + "\xC3\xA9"), std::string(199, 'x') + "...");
}

TEST(RequestLog, DevelopmentModeLogsEachRequestWithoutTheSignInIdOrWholeRecords) {
    CapturedLog log;
    {
        TestServer server(log.Options(true));
        const std::string secretId = "g-secret-player-7788";
        server.Sync(secretId, {{"Username", std::string(5000, 'n')}, {"Cars", std::string(5000, 'c')}});
        server.GetData(secretId);
        server.ApplyPromo("NOSUCHCODE", "1.4.0");
    }

    ASSERT_EQ(log.lines.size(), 3u);
    for (const auto& line : log.lines) {
        EXPECT_EQ(line.find("g-secret-player-7788"), std::string::npos) << line;
        EXPECT_EQ(line.find('\n'), std::string::npos);
        EXPECT_LT(line.size(), 700u) << "texts are cut to 200 characters";
    }
    EXPECT_NE(log.lines[0].find("authID=****************7788"), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[1].find("-> 200 ((Successful))"), std::string::npos) << log.lines[1];
    EXPECT_NE(log.lines[2].find("((WebServerError))PromoNotFound"), std::string::npos) << log.lines[2];
}

TEST(RequestLog, NothingIsLoggedOutsideDevelopmentMode) {
    CapturedLog log;
    {
        TestServer server(log.Options(false));
        server.Sync("g-secret-player-7788", {{"Gold", "1"}});
        server.GetData("g-secret-player-7788");
    }
    EXPECT_TRUE(log.lines.empty());
}
