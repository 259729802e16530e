/*
 * Runs the operator's command in this process, against the database file of a live test server,
 * and checks its exit code, its error text and what it left behind. Command plays the shell: it
 * builds the argument list and collects both output streams. StoredStock reads the table directly,
 * which shows whether a refused command stored anything. Where the player's view matters, the
 * tests ask the running server, so a promotion must reach it without a restart.
 */
#include <sqlite3.h>

#include <sstream>

#include "server/TestServer.h"
#include "web/CommandLine.h"

using web::CommandLine;
using web::testing::TestServer;

namespace {

struct Ran {
    int code = -1;
    std::string out;
    std::string err;
};

Ran Command(std::vector<std::string> arguments) {
    // Run takes its arguments as main does, with the program's name first. It is inserted before
    // the pointers are taken, because argv points into these strings and they must not move
    // afterwards.
    arguments.insert(arguments.begin(), "curbside-web");
    std::vector<const char*> argv;
    for (const auto& argument : arguments) argv.push_back(argument.c_str());
    std::ostringstream out;
    std::ostringstream err;
    Ran run;
    run.code = CommandLine::Run(static_cast<int>(argv.size()), argv.data(), out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}

// The stock kept for a code, or "none" for no limit, or "missing" when the code is not stored.
std::string StoredStock(const std::filesystem::path& file, const std::string& code) {
    // Opens a connection of its own beside the server's, so the answer comes from the file and not
    // from anything the server holds in memory.
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, "SELECT stock FROM promo_codes WHERE code = ?1", -1, &select, nullptr);
    sqlite3_bind_text(select, 1, code.c_str(), -1, SQLITE_TRANSIENT);
    std::string stock = "missing";
    // The column's type is checked first, because SQLite reads a NULL as the integer 0 and no
    // limit would look like a stock of zero.
    if (sqlite3_step(select) == SQLITE_ROW)
        stock = sqlite3_column_type(select, 0) == SQLITE_NULL
                    ? "none"
                    : std::to_string(sqlite3_column_int64(select, 0));
    sqlite3_finalize(select);
    sqlite3_close(db);
    return stock;
}

}  // namespace

TEST(CommandLine, PromoAddRefusesNumbersItCannotStoreExactly) {
    TestServer server;
    const std::string db = server.DatabaseFile().string();
    // The numbers lie just past what fits: 2147483648 is one above the largest 32-bit integer and
    // -2147483649 one below the smallest. The others are spellings that a lenient parser would
    // take in part, such as 0x10 as 0 or 1e3 as 1.
    const std::vector<std::pair<std::string, std::string>> refused{
        {"--stock", "99999999999999999999"},
        {"--stock", "0x10"},
        {"--stock", "1e3"},
        {"--stock", "+5"},
        {"--stock", "-1"},
        {"--stock", "16 "},
        {"--stock", ""},
        {"--money", "2147483648"},
        {"--money", "0x10"},
        {"--gold", "-2147483649"},
        {"--gold", "5.0"},
    };
    for (std::size_t i = 0; i < refused.size(); ++i) {
        // Each case has its own code, from BAD0 to BAD10, so a row stored by one can't be taken
        // for another's.
        const std::string code = "BAD" + std::to_string(i);
        const Ran run =
            Command({"promo", "add", "--db", db, "--code", code, refused[i].first, refused[i].second});
        EXPECT_NE(run.code, 0) << refused[i].first << " " << refused[i].second;
        // The value must be quoted in the error, which makes even the blank in '16 ' and the empty
        // '' visible to the operator.
        EXPECT_NE(run.err.find("'" + refused[i].second + "'"), std::string::npos) << run.err;
        EXPECT_EQ(StoredStock(server.DatabaseFile(), code), "missing")
            << refused[i].first << " " << refused[i].second;
    }

    ASSERT_EQ(Command({"promo", "add", "--db", db, "--code", "MOST", "--stock", "9223372036854775807"}).code,
              0);
    // The outermost 32-bit values are accepted, and 010 is read as decimal 10, not as octal 8.
    ASSERT_EQ(Command({"promo", "add", "--db", db, "--code", "TEN", "--stock", "010", "--money",
                       "-2147483648", "--gold", "2147483647"})
                  .code,
              0);
    ASSERT_EQ(Command({"promo", "add", "--db", db, "--code", "ENDLESS"}).code, 0);
    EXPECT_EQ(StoredStock(server.DatabaseFile(), "MOST"), "9223372036854775807");
    EXPECT_EQ(StoredStock(server.DatabaseFile(), "TEN"), "10");
    EXPECT_EQ(StoredStock(server.DatabaseFile(), "ENDLESS"), "none");
    EXPECT_EQ(server.ApplyPromo("TEN", "1.0"),
              R"(((Successful)){"Money":-2147483648,"Gold":2147483647,"Cars":[]})");
}

TEST(CommandLine, AnOperatorsMistakesAreRefusedWithTheirReason) {
    TestServer server;
    const std::string db = server.DatabaseFile().string();
    // The reply is ((Successful)) followed by the id; the prefix is 2 + 10 + 2 = 14 characters
    // long.
    const std::string userId = server.GetUserId("google-player-0001").substr(14);

    const Ran added =
        Command({"promo", "add", "--db", db, "--user-id", userId, "--gold", "50", "--car", "Golf,Supra"});
    EXPECT_EQ(added.code, 0) << added.err;
    EXPECT_EQ(server.CheckPrivatePromo(userId, "1.0"),
              R"(((Successful)){"Money":0,"Gold":50,"Cars":["Golf","Supra"]})");

    // The id is well formed but belongs to nobody, so the refusal comes from looking it up.
    const Ran nobody = Command({"promo", "add", "--db", db, "--user-id", "0123456789abcdef", "--gold", "5"});
    EXPECT_EQ(nobody.code, 1);
    EXPECT_NE(nobody.err.find("no player has the user id"), std::string::npos) << nobody.err;

    // A promotion is either for a code or for one player. Naming neither gives exit code 2, while
    // values that are refused, like the unknown player and the long code, give 1.
    const Ran both = Command({"promo", "add", "--db", db, "--code", "X", "--user-id", userId});
    EXPECT_NE(both.code, 0);
    const Ran neither = Command({"promo", "add", "--db", db, "--gold", "5"});
    EXPECT_EQ(neither.code, 2);
    // 257 characters are one more than the longest code allowed.
    const Ran longCode = Command({"promo", "add", "--db", db, "--code", std::string(257, 'C')});
    EXPECT_EQ(longCode.code, 1);
    EXPECT_NE(longCode.err.find("longer than 256"), std::string::npos) << longCode.err;
}
