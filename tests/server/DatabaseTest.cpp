/*
 * Checks what the database keeps, what it refuses and what ends up in its file. Several tests
 * close the server and the database and open the same file again, which proves that the data was
 * stored and not just held in memory. The server is built on a reference to the database, so it is
 * taken down first and set up last. Direct SQLite connections are used to read or change the
 * schema number behind the database's back.
 */
#include <sqlite3.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "server/TestServer.h"
#include "web/CommandLine.h"

using web::Database;
using web::testing::Reward;
using web::testing::TestServer;

namespace {

// Reads in binary, so no byte is changed on the way. A file that can't be opened gives an empty
// string.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(Database, KeepsPlayersAndPromotionsAcrossARestart) {
    TestServer server;
    const std::string userId = server.GetUserId("google-player-0001");
    server.Sync("google-player-0001", {{"Username", "Ana"}, {"Gold", "7"}});
    // With a stock of 1, the single use before the restart empties it, so the same code must be
    // sold out afterwards.
    server.database->AddCodePromotion(
        {.code = "ONCE", .reward = Reward(0, 1), .stock = 1, .gameVersions = {}});
    ASSERT_EQ(server.ApplyPromo("ONCE", "1.0").rfind("((Successful))", 0), 0u);

    server.server.reset();
    server.database = std::make_unique<Database>(server.DatabaseFile());
    server.server = std::make_unique<web::WebServer>(*server.database);
    // The new server may listen on another port, so the helper's port is updated before any
    // request is made.
    server.port = server.server->Start();

    EXPECT_EQ(server.GetUserId("google-player-0001"), userId);
    EXPECT_EQ(server.Record("google-player-0001")["Gold"], 7);
    EXPECT_EQ(server.ApplyPromo("ONCE", "1.0"), "((WebServerError))PromoSoldOut");
}

TEST(Database, KeepsNoSignInIdInTheClear) {
    TestServer server;
    server.Sync("google-player-ABCDEFGHIJ", {{"Username", "Ana"}});
    // Both are closed before the file is read, so nothing is written while the search runs.
    server.server.reset();
    server.database.reset();

    const std::string file = ReadFile(server.DatabaseFile());
    // SQLite may keep recent writes in this side file and removes it on a normal last close; when
    // it is gone, ReadFile gives an empty string and the search still works.
    const std::string wal = ReadFile(server.DatabaseFile().string() + "-wal");
    // Finding the name first shows that the search looks at the stored record. Without this, a
    // wrong path would make the next check pass on empty text.
    ASSERT_NE((file + wal).find("Ana"), std::string::npos) << "the record itself is in the file";
    EXPECT_EQ((file + wal).find("google-player-ABCDEFGHIJ"), std::string::npos);
}

TEST(Database, RefusesPromotionsAnOperatorGotWrong) {
    TestServer server;
    auto& database = *server.database;
    // This one is accepted, so the next call can fail for no other reason than the repeated code.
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
    // The list of cars isn't empty, but the one name in it is, and that is enough for a refusal.
    EXPECT_THROW(database.AddCodePromotion(
                     {.code = "NOCAR", .reward = Reward(0, 0, {""}), .stock = {}, .gameVersions = {}}),
                 std::invalid_argument);
    EXPECT_THROW(
        database.AddPrivatePromotion({.userId = "0123456789abcdef", .reward = {}, .gameVersions = {}}),
        std::invalid_argument)
        << "no player has that user id";
}

TEST(Database, RefusesAFileFromANewerServerAndLeavesItAsItIs) {
    TestServer server;
    server.Sync("google-player-0001", {{"Gold", "7"}});
    server.server.reset();
    server.database.reset();
    // Reads the schema number over a separate connection and gives -1 when no row comes back. The
    // statement is finalized before closing, because SQLite won't close a connection that still
    // has one.
    auto schemaVersion = [&] {
        sqlite3* db = nullptr;
        sqlite3_open(server.DatabaseFile().c_str(), &db);
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &select, nullptr);
        const int version = sqlite3_step(select) == SQLITE_ROW ? sqlite3_column_int(select, 0) : -1;
        sqlite3_finalize(select);
        sqlite3_close(db);
        return version;
    };
    const int current = schemaVersion();
    // SQLite gives 0 for a file whose number was never set, so a positive one shows that the
    // database wrote it.
    ASSERT_GT(current, 0);
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(server.DatabaseFile().c_str(), &db), SQLITE_OK);
        const std::string next = "PRAGMA user_version = " + std::to_string(current + 1);
        ASSERT_EQ(sqlite3_exec(db, next.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }

    // A try block and not EXPECT_THROW, because the message is checked too. If the constructor
    // returns, ADD_FAILURE reports it and the test goes on.
    try {
        Database refused(server.DatabaseFile());
        ADD_FAILURE() << "a file of the next schema was opened";
    } catch (const web::DatabaseError& error) {
        EXPECT_NE(std::string(error.what()).find("newer server"), std::string::npos) << error.what();
    }
    // The operator's command refuses it the same way.
    const std::string file = server.DatabaseFile().string();
    // argv points into file, which must therefore live until Run has returned.
    std::vector<const char*> argv{"curbside-web", "promo", "add", "--db", file.c_str(), "--code", "X"};
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(web::CommandLine::Run(static_cast<int>(argv.size()), argv.data(), out, err), 1);
    EXPECT_NE(err.str().find("newer server"), std::string::npos) << err.str();

    // Checked after both refusals, so neither opening the database nor running the command may
    // have touched the number.
    EXPECT_EQ(schemaVersion(), current + 1) << "the newer server's file is not changed";
    {
        // Puts the number back, so the same file can be opened and its content checked.
        sqlite3* db = nullptr;
        sqlite3_open(server.DatabaseFile().c_str(), &db);
        sqlite3_exec(db, ("PRAGMA user_version = " + std::to_string(current)).c_str(), nullptr, nullptr,
                     nullptr);
        sqlite3_close(db);
    }
    server.database = std::make_unique<Database>(server.DatabaseFile());
    server.server = std::make_unique<web::WebServer>(*server.database);
    server.port = server.server->Start();
    EXPECT_EQ(server.Record("google-player-0001")["Gold"], 7) << "and nothing in it was lost";
}
