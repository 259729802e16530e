/*
 * Redeems code and private promotions through the promo page and compares whole replies, so the
 * order of the reward's members counts too. Promotions are put straight into the server's
 * database, then asked for over HTTP. Codes are limited by stock and game version, private
 * promotions by player and version, and a refusal must use nothing up.
 */
#include <atomic>
#include <thread>

#include "server/TestServer.h"

using web::Database;
using web::testing::PromoManagerPage;
using web::testing::Reward;
using web::testing::TestServer;

namespace {

// SUMMER is limited by stock and versions, GONE has nothing left, and FREEGOLD has neither limit.
// An empty stock means no limit, unlike 0, which means sold out, and an empty version list admits
// any version. The negative Money of FREEGOLD must come back unchanged.
void AddCodes(Database& database) {
    database.AddCodePromotion({.code = "SUMMER",
                               .reward = Reward(500, 0, {"Golf", "Megane"}),
                               .stock = 10,
                               .gameVersions = {"1.4.0", "1.5.0"}});
    database.AddCodePromotion({.code = "GONE", .reward = Reward(100, 0), .stock = 0, .gameVersions = {}});
    database.AddCodePromotion(
        {.code = "FREEGOLD", .reward = Reward(-300, 25), .stock = {}, .gameVersions = {}});
}

struct CodeCase {
    const char* code;
    const char* gameVersion;
    const char* reply;
};

class PromoCodeReply : public ::testing::TestWithParam<CodeCase> {};

}  // namespace

// Runs once for each CodeCase with a new server, so a redemption in one case does not lower the
// stock in the next.
TEST_P(PromoCodeReply, FollowsTheCodeItsStockAndItsVersions) {
    TestServer server;
    AddCodes(*server.database);
    EXPECT_EQ(server.ApplyPromo(GetParam().code, GetParam().gameVersion), GetParam().reply);
}

// The code is matched with its case but without the blanks around it: "summer" is not found, while
// " SUMMER \n" is redeemed as SUMMER. An empty game version does not pass a promotion that lists
// versions.
INSTANTIATE_TEST_SUITE_P(
    , PromoCodeReply,
    ::testing::Values(
        CodeCase{"NOSUCHCODE", "1.4.0", "((WebServerError))PromoNotFound"},
        CodeCase{"summer", "1.4.0", "((WebServerError))PromoNotFound"},
        CodeCase{"", "1.4.0", "((WebServerError))PromoNotFound"},
        CodeCase{"GONE", "1.4.0", "((WebServerError))PromoSoldOut"},
        CodeCase{"SUMMER", "1.3.9", "((WebServerError))GameVersionNotSupportingForThisPromo"},
        CodeCase{"SUMMER", "", "((WebServerError))GameVersionNotSupportingForThisPromo"},
        CodeCase{"SUMMER", "1.5.0", R"(((Successful)){"Money":500,"Gold":0,"Cars":["Golf","Megane"]})"},
        CodeCase{" SUMMER \n", "1.4.0", R"(((Successful)){"Money":500,"Gold":0,"Cars":["Golf","Megane"]})"},
        CodeCase{"FREEGOLD", "0.1", R"(((Successful)){"Money":-300,"Gold":25,"Cars":[]})"}));

TEST(PromoManagerPage, ACodeWithoutStockLimitCanBeRedeemedAgainAndAgain) {
    TestServer server;
    AddCodes(*server.database);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(server.ApplyPromo("FREEGOLD", "1.0").rfind("((Successful))", 0), 0u);
}

TEST(PromoManagerPage, ACodeRedeemedByManyAtOnceGoesExactlyToItsStock) {
    TestServer server;
    server.database->AddCodePromotion(
        {.code = "RUSH", .reward = Reward(0, 5), .stock = 7, .gameVersions = {}});

    // Counted in atomics since the threads finish in any order. With 24 requests for a stock of 7,
    // exactly 24 - 7 = 17 must be told it is sold out; anything else, such as a failed request,
    // lands in `other` and fails the test.
    std::atomic<int> granted{0};
    std::atomic<int> soldOut{0};
    std::atomic<int> other{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 24; ++i) {
        threads.emplace_back([&] {
            const std::string reply = server.ApplyPromo("RUSH", "1.4.0");
            if (reply == R"(((Successful)){"Money":0,"Gold":5,"Cars":[]})")
                ++granted;
            else if (reply == "((WebServerError))PromoSoldOut")
                ++soldOut;
            else
                ++other;
        });
    }
    // The threads use the counters and the server by reference, so they have to be joined before
    // the counts are read and before either goes away.
    for (auto& thread : threads) thread.join();

    EXPECT_EQ(granted, 7);
    EXPECT_EQ(soldOut, 17);
    EXPECT_EQ(other, 0);
}

TEST(PromoManagerPage, APrivatePromotionIsHandedOutOnceToItsPlayer) {
    TestServer server;
    const std::string userId = server.GetUserId("google-player-0001").substr(14);
    const std::string otherUserId = server.GetUserId("google-player-0002").substr(14);
    server.database->AddPrivatePromotion(
        {.userId = userId, .reward = Reward(1000, 0, {"Supra"}), .gameVersions = {}});
    server.database->AddPrivatePromotion({.userId = userId, .reward = Reward(0, 50), .gameVersions = {}});

    // The other player asks first, while both promotions are still waiting, so a lookup that
    // ignored the user id would show up here.
    EXPECT_EQ(server.CheckPrivatePromo(otherUserId, "1.4.0"), "((WebServerError))PromoNotFoundForPlayer");
    EXPECT_EQ(server.CheckPrivatePromo(userId, "1.4.0"),
              R"(((Successful)){"Money":1000,"Gold":0,"Cars":["Supra"]})");
    EXPECT_EQ(server.CheckPrivatePromo(userId, "1.4.0"), R"(((Successful)){"Money":0,"Gold":50,"Cars":[]})")
        << "the next launch gets the next one";
    EXPECT_EQ(server.CheckPrivatePromo(userId, "1.4.0"), "((WebServerError))PromoNotFoundForPlayer");
    EXPECT_EQ(server.CheckPrivatePromo("", "1.4.0"), "((WebServerError))PromoNotFoundForPlayer");
}

TEST(PromoManagerPage, APrivatePromotionForOtherVersionsWaitsForOne) {
    TestServer server;
    const std::string userId = server.GetUserId("google-player-0001").substr(14);
    server.database->AddPrivatePromotion(
        {.userId = userId, .reward = Reward(10, 0), .gameVersions = {"2.0.0"}});

    EXPECT_EQ(server.CheckPrivatePromo(userId, "1.4.0"),
              "((WebServerError))GameVersionNotSupportingForThisPromo");
    // The refusal above must not have used the promotion up: the same one is handed out once a
    // listed version asks.
    EXPECT_EQ(server.CheckPrivatePromo(userId, "2.0.0"), R"(((Successful)){"Money":10,"Gold":0,"Cars":[]})");
}

TEST(PromoManagerPage, AnswersUnknownOperationsWithUnknown) {
    TestServer server;
    // FREEGOLD has no limits, so the misspelt or absent Event is the only reason left for a
    // refusal.
    AddCodes(*server.database);
    EXPECT_EQ(server.Post(PromoManagerPage, {{"Event", "applypromo"}, {"promoID", "FREEGOLD"}}),
              "((WebServerError))Unknown");
    EXPECT_EQ(server.Post(PromoManagerPage, {{"promoID", "FREEGOLD"}}), "((WebServerError))Unknown");
}
