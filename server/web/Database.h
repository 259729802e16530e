#pragma once
// The web server's storage: players with the fields their game uploads, promotion codes and
// private promotions, kept in one SQLite file.
//
//   web::Database db("/var/lib/curbside/web.db");      // creates the file and its tables if needed
//   std::string userId = db.UserIdFor(authId);          // the player's server user id, made on first use
//   db.Sync(authId, {{"Gold", "250"}, {"Username", "Ana"}});   // all packets or none
//   std::optional<web::Database::StoredPlayer> p = db.FindPlayer(authId);
//   db.AddCodePromotion({.code = "SUMMER", .reward = {500, 0, {}}, .stock = 100, .gameVersions = {}});
//   web::Database::PromoResult r = db.RedeemCode("SUMMER", "1.4.0");
//
// One connection is shared by all threads behind a mutex, so every operation is safe to call from
// any thread; each one runs in its own transaction. The user ids of players seen lately are also
// kept in memory (a user id never changes), so a returning player's UserIdFor reads no file. The file is
// opened in WAL mode with a busy timeout, so an operator's `curbside-web promo add` may write while the
// server runs. Every operation throws DatabaseError when SQLite fails and std::invalid_argument when it is
// given values it refuses (named in each operation's comment); nothing is stored then.

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "protocol/web/Packets.h"

struct sqlite3;
struct sqlite3_stmt;

namespace web {

class DatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Database {
public:
    // One uploaded field: its name (one of protocol::web::kSyncedFields) and its text.
    using Packet = protocol::web::Packet;

    // What a player gets from a promotion.
    struct Reward {
        std::int32_t money = 0;
        std::int32_t gold = 0;
        std::vector<std::string> cars;
    };

    struct StoredPlayer {
        std::string userId;
        std::map<std::string, std::string> fields;  // field name -> last uploaded text
    };

    // A promotion code that any player may redeem. `stock` is the number of redemptions left
    // (none: no limit); `gameVersions` the game versions it works on (empty: every version).
    struct CodePromotion {
        std::string code;
        Reward reward;
        std::optional<std::int64_t> stock;
        std::vector<std::string> gameVersions;
    };

    // A promotion held for one player, handed out once.
    struct PrivatePromotion {
        std::string userId;
        Reward reward;
        std::vector<std::string> gameVersions;
    };

    enum class PromoStatus { Granted, NotFound, SoldOut, VersionNotSupported };

    struct PromoResult {
        PromoStatus status = PromoStatus::NotFound;
        Reward reward;  // filled when Granted
    };

    // Longest sign-in id, user id, promotion code and game version the server accepts.
    static constexpr std::size_t MaxIdLength = 256;

    // Opens the file (created when missing) and creates the tables on first use. Throws
    // DatabaseError when the file cannot be opened or was made by a newer server.
    explicit Database(const std::filesystem::path& file);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // The server user id of the player with this sign-in id; a new player is made when there is
    // none. Refuses an empty or over-long sign-in id.
    std::string UserIdFor(const std::string& authId);

    // The player with this sign-in id and the fields uploaded for them, or none when nothing was
    // ever uploaded under that id.
    std::optional<StoredPlayer> FindPlayer(const std::string& authId);

    // Stores the packets for the player with this sign-in id (made when new) in one transaction;
    // a later packet for the same field wins. Refuses an empty or over-long sign-in id, an unknown
    // field name and a number field whose text is not a 32-bit decimal; then nothing is stored.
    void Sync(const std::string& authId, const std::vector<Packet>& packets);

    // Redeems a code for a game version: checks the code, its versions and its stock and takes one
    // from the stock, all in one transaction. Blanks around the code are ignored.
    PromoResult RedeemCode(const std::string& code, const std::string& gameVersion);

    // Hands out the oldest private promotion waiting for this user id that works on the game
    // version and marks it handed out. NotFound when none waits, VersionNotSupported when only
    // promotions for other versions wait (they keep waiting).
    PromoResult ClaimPrivatePromotion(const std::string& userId, const std::string& gameVersion);

    // Operator tools. AddCodePromotion refuses an empty or over-long code, a code with blanks, a
    // code that exists already, a negative stock, empty car ids or versions.
    void AddCodePromotion(const CodePromotion& promotion);
    // Refuses a user id that no player has, empty car ids or versions. Returns the new row's id.
    std::int64_t AddPrivatePromotion(const PrivatePromotion& promotion);

private:
    void Execute(const char* sql);
    void CreateSchema();
    std::int64_t PlayerRowFor(const std::string& authHash, bool create);

    void Close();
    void Remember(const std::string& authHash, const std::string& userId);

    std::mutex mutex_;
    sqlite3* db_ = nullptr;
    // Prepared statements by their SQL text, kept while the connection is open.
    std::unordered_map<const char*, sqlite3_stmt*> prepared_;
    // User ids by sign-in id hash, of players seen lately: a user id never changes once made.
    std::shared_mutex userIdsMutex_;
    std::unordered_map<std::string, std::string> userIds_;
};

}  // namespace web
