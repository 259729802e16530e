/*
 * Sends form values full of SQL, quotes or sheer length to both pages and checks that they are
 * kept as plain data or refused with the game's own error replies. Tests start their own
 * TestServer, so nothing stored by one is seen by another. Where a value could reach the wrong row
 * or use something up, a second player or a last valid request shows that the rest of the data is
 * unchanged.
 */
#include "server/TestServer.h"

using web::Database;
using web::testing::PromoManagerPage;
using web::testing::Reward;
using web::testing::SaveSystemPage;
using web::testing::TestServer;

namespace {

const std::string kSqlText = "x'); DROP TABLE players; DELETE FROM player_fields; --";
const std::string kQuotes = R"(Ana "the 'Drifter'" \ O'Neil ; -- )";

}  // namespace

TEST(HostileFormValues, SqlTextAndQuotesAreStoredAsData) {
    TestServer server;
    // The sign-in id is itself a condition that is true for any row if it is pasted into a query,
    // so Bob is stored first to show a match that is too wide.
    const std::string authId = "' OR '1'='1";
    server.Sync("google-player-0001", {{"Username", "Bob"}});

    // Cars has to be the JSON text of a list and OtherData that of an object, or the sync is
    // refused before anything is stored.
    const std::string cars = nlohmann::json::array({kSqlText, kQuotes}).dump();
    const std::string other = nlohmann::json::object({{kSqlText, "\"" + kSqlText}}).dump();
    ASSERT_EQ(server.Sync(authId, {{"Username", kQuotes}, {"Cars", cars}, {"OtherData", other}}),
              "((Successful))");

    const auto record = server.Record(authId);
    ASSERT_TRUE(record.is_object());
    EXPECT_EQ(record["Username"], kQuotes);
    EXPECT_EQ(record["Cars"], cars);
    EXPECT_EQ(record["OtherData"], other);
    EXPECT_EQ(server.Record("google-player-0001")["Username"], "Bob") << "the other player is untouched";
    EXPECT_NE(server.Record("google-player-0001")["UserID"], record["UserID"]);
}

TEST(HostileFormValues, SqlTextInPromotionFieldsFindsNothing) {
    TestServer server;
    server.database->AddCodePromotion(
        {.code = "SUMMER", .reward = Reward(500, 0), .stock = 1, .gameVersions = {"1.4.0"}});
    // "((Successful))" is 14 characters long, so the rest of the reply is the user id.
    const std::string userId = server.GetUserId("google-player-0001").substr(14);
    server.database->AddPrivatePromotion({.userId = userId, .reward = Reward(0, 5), .gameVersions = {}});

    EXPECT_EQ(server.ApplyPromo("' OR '1'='1", "1.4.0"), "((WebServerError))PromoNotFound");
    EXPECT_EQ(server.ApplyPromo("SUMMER' --", "1.4.0"), "((WebServerError))PromoNotFound");
    EXPECT_EQ(server.ApplyPromo("SUMMER", "1.4.0' OR '1'='1"),
              "((WebServerError))GameVersionNotSupportingForThisPromo");
    EXPECT_EQ(server.CheckPrivatePromo("' OR 1=1 --", "1.4.0"), "((WebServerError))PromoNotFoundForPlayer");

    // The stock is 1, so had any attempt above redeemed the code, this reply would be
    // PromoSoldOut.
    EXPECT_EQ(server.ApplyPromo("SUMMER", "1.4.0"), R"(((Successful)){"Money":500,"Gold":0,"Cars":[]})")
        << "the code's one redemption is still there";
    EXPECT_EQ(server.CheckPrivatePromo(userId, "1.4.0"), R"(((Successful)){"Money":0,"Gold":5,"Cars":[]})");
}

TEST(HostileFormValues, AMegabyteFieldIsStoredWhole) {
    TestServer server;
    std::string cars = "[";
    while (cars.size() < 1024 * 1024) cars += R"({"id":"Golf","stickers":"'\"%&+=;--"},)";
    // Each entry ends in a comma; the last one is overwritten to close the list, as a trailing
    // comma is not valid JSON.
    cars.back() = ']';

    ASSERT_EQ(
        server.Sync("google-player-0001", {{"Cars", cars}, {"Username", std::string(1024 * 1024, 'u')}}),
        "((Successful))");
    const auto record = server.Record("google-player-0001");
    ASSERT_TRUE(record.is_object());
    EXPECT_EQ(record["Cars"], cars);
    EXPECT_EQ(record["Username"].get<std::string>().size(), 1024u * 1024u);
}

TEST(HostileFormValues, AMegabyteIdIsRefused) {
    TestServer server;
    const std::string huge(1024 * 1024, 'a');

    EXPECT_EQ(server.GetUserId(huge), "((WebServerError))Unknown");
    EXPECT_EQ(server.Sync(huge, {{"Gold", "1"}}), "((WebServerError))Unknown");
    EXPECT_EQ(server.GetData(huge), "((WebServerError))PlayerNotFound");
    EXPECT_EQ(server.ApplyPromo(huge, "1.4.0"), "((WebServerError))PromoNotFound");
    EXPECT_EQ(server.CheckPrivatePromo(huge, "1.4.0"), "((WebServerError))PromoNotFoundForPlayer");
}

TEST(HostileFormValues, AnIdOfTheLongestLengthIsServedAndOneCharacterMoreIsRefused) {
    TestServer server;
    const std::string longest(Database::MaxIdLength, 'a');
    const std::string tooLong(Database::MaxIdLength + 1, 'a');

    EXPECT_EQ(server.Sync(longest, {{"Gold", "3"}}), "((Successful))");
    EXPECT_EQ(server.GetUserId(longest).rfind("((Successful))", 0), 0u);
    EXPECT_EQ(server.Record(longest)["Gold"], 3);

    EXPECT_EQ(server.GetUserId(tooLong), "((WebServerError))Unknown");
    EXPECT_EQ(server.Sync(tooLong, {{"Gold", "4"}}), "((WebServerError))Unknown");
    EXPECT_EQ(server.GetData(tooLong), "((WebServerError))PlayerNotFound");
    // The database refuses the id by itself too, so the limit does not rest on the page's check
    // alone.
    EXPECT_THROW(server.database->UserIdFor(tooLong), std::invalid_argument);
    EXPECT_EQ(server.Record(longest)["Gold"], 3) << "an id one longer is not cut to the stored one";
}

TEST(HostileFormValues, ABodyBeyondThePayloadLimitIsRefused) {
    TestServer server;
    auto client = server.Client();
    const std::string packets(9 * 1024 * 1024, 'x');
    const auto reply = client.Post(
        SaveSystemPage,
        httplib::Params{{"Event", "SyncPlayerData"}, {"authID", "google-player-0001"}, {"packets", packets}});
    // An httplib result is empty when the exchange fails, so the refusal has to reach the client
    // as a real reply before its status can be read.
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 413);
    EXPECT_EQ(server.GetData("google-player-0001"), "((WebServerError))PlayerNotFound");
}
