#include <sqlite3.h>

#include <fstream>
#include <iterator>

#include "server/TestServer.h"

using web::Database;
using web::testing::Reward;
using web::testing::TestServer;

namespace {

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(Database, KeepsPlayersAndPromotionsAcrossARestart) {
    TestServer server;
    const std::string userId = server.GetUserId("google-player-0001");
    server.Sync("google-player-0001", {{"Username", "Ana"}, {"Gold", "7"}});
    server.database->AddCodePromotion(
        {.code = "ONCE", .reward = Reward(0, 1), .stock = 1, .gameVersions = {}});
    ASSERT_EQ(server.ApplyPromo("ONCE", "1.0").rfind("((Successful))", 0), 0u);

    server.server.reset();
    server.database = std::make_unique<Database>(server.DatabaseFile());
    server.server = std::make_unique<web::WebServer>(*server.database);
    server.port = server.server->Start();

    EXPECT_EQ(server.GetUserId("google-player-0001"), userId);
    EXPECT_EQ(server.Record("google-player-0001")["Gold"], 7);
    EXPECT_EQ(server.ApplyPromo("ONCE", "1.0"), "((WebServerError))PromoSoldOut");
}

TEST(Database, KeepsNoSignInIdInTheClear) {
    TestServer server;
    server.Sync("google-player-ABCDEFGHIJ", {{"Username", "Ana"}});
    server.server.reset();
    server.database.reset();

    const std::string file = ReadFile(server.DatabaseFile());
    const std::string wal = ReadFile(server.DatabaseFile().string() + "-wal");
    ASSERT_NE((file + wal).find("Ana"), std::string::npos) << "the record itself is in the file";
    EXPECT_EQ((file + wal).find("google-player-ABCDEFGHIJ"), std::string::npos);
}

TEST(Database, RefusesPromotionsAnOperatorGotWrong) {
    TestServer server;
    auto& database = *server.database;
    database.AddCodePromotion({.code = "SUMMER", .reward = Reward(1, 0), .stock = {}, .gameVersions = {}});

    EXPECT_THROW(database.AddCodePromotion({.code = "SUMMER", .reward = {}, .stock = {}, .gameVersions = {}}),
                 std::invalid_argument)
        << "a code exists once";
    EXPECT_THROW(database.AddCodePromotion({.code = "", .reward = {}, .stock = {}, .gameVersions = {}}),
                 std::invalid_argument);
    EXPECT_THROW(
        database.AddCodePromotion({.code = "TWO WORDS", .reward = {}, .stock = {}, .gameVersions = {}}),
        std::invalid_argument);
    EXPECT_THROW(database.AddCodePromotion({.code = "NEG", .reward = {}, .stock = -1, .gameVersions = {}}),
                 std::invalid_argument);
    EXPECT_THROW(database.AddCodePromotion(
                     {.code = "NOCAR", .reward = Reward(0, 0, {""}), .stock = {}, .gameVersions = {}}),
                 std::invalid_argument);
    EXPECT_THROW(
        database.AddPrivatePromotion({.userId = "0123456789abcdef", .reward = {}, .gameVersions = {}}),
        std::invalid_argument)
        << "no player has that user id";
}

TEST(Database, RefusesAFileFromANewerServer) {
    TestServer server;
    server.server.reset();
    server.database.reset();
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(server.DatabaseFile().c_str(), &db), SQLITE_OK);
        sqlite3_exec(db, "PRAGMA user_version = 99", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    EXPECT_THROW(Database{server.DatabaseFile()}, web::DatabaseError);
}
