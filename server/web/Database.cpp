#include "web/Database.h"

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <shared_mutex>
#include <string_view>
#include <unordered_map>

#include "protocol/web/Fields.h"

namespace web {

namespace {

constexpr int kSchemaVersion = 1;
constexpr int kBusyTimeoutMs = 10000;
// Players whose user id is kept in memory: the game asks for it at every visit of its main menu.
constexpr std::size_t kRememberedUserIds = 1 << 16;

constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS players (
    id         INTEGER PRIMARY KEY,
    auth_hash  TEXT NOT NULL UNIQUE,   -- SHA-256 of the sign-in id, in hexadecimal
    user_id    TEXT NOT NULL UNIQUE,
    created_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%SZ', 'now')),
    synced_at  TEXT
);
CREATE TABLE IF NOT EXISTS player_fields (
    player_id INTEGER NOT NULL REFERENCES players(id) ON DELETE CASCADE,
    name      TEXT NOT NULL,
    value     TEXT NOT NULL,
    PRIMARY KEY (player_id, name)
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS promo_codes (
    code          TEXT PRIMARY KEY,
    money         INTEGER NOT NULL,
    gold          INTEGER NOT NULL,
    cars          TEXT NOT NULL,      -- JSON array of car ids
    game_versions TEXT NOT NULL,      -- JSON array; empty: every version
    stock         INTEGER,            -- redemptions left; NULL: no limit
    redeemed      INTEGER NOT NULL DEFAULT 0,
    created_at    TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%SZ', 'now'))
);
CREATE TABLE IF NOT EXISTS private_promos (
    id            INTEGER PRIMARY KEY,
    user_id       TEXT NOT NULL REFERENCES players(user_id),
    money         INTEGER NOT NULL,
    gold          INTEGER NOT NULL,
    cars          TEXT NOT NULL,
    game_versions TEXT NOT NULL,
    created_at    TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%SZ', 'now')),
    claimed_at    TEXT
);
CREATE INDEX IF NOT EXISTS private_promos_waiting ON private_promos (user_id, claimed_at);
)sql";

// A prepared statement whose parameters are always bound, never written into the SQL. Statements
// are prepared once per connection and kept by their SQL text; each use starts from a reset one.
class Statement {
public:
    using Cache = std::unordered_map<const char*, sqlite3_stmt*>;

    Statement(sqlite3* db, Cache& cache, const char* sql) : db_(db) {
        auto& kept = cache[sql];
        if (!kept && sqlite3_prepare_v2(db, sql, -1, &kept, nullptr) != SQLITE_OK) {
            cache.erase(sql);
            Fail("prepare");
        }
        stmt_ = kept;
    }
    ~Statement() { Reset(); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int index, std::string_view text) {
        Check(sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8),
              "bind");
        return *this;
    }
    Statement& Bind(int index, std::int64_t value) {
        Check(sqlite3_bind_int64(stmt_, index, value), "bind");
        return *this;
    }
    Statement& Bind(int index, const std::optional<std::int64_t>& value) {
        Check(value ? sqlite3_bind_int64(stmt_, index, *value) : sqlite3_bind_null(stmt_, index), "bind");
        return *this;
    }

    // True while a row is available.
    bool Step() {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        Fail("step");
    }
    void Run() {
        while (Step()) {
        }
    }
    void Reset() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }

    std::string Text(int column) const {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)))
                    : std::string();
    }
    std::int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }
    bool IsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

private:
    void Check(int rc, const char* what) {
        if (rc != SQLITE_OK) Fail(what);
    }
    [[noreturn]] void Fail(const char* what) {
        throw DatabaseError(std::string("database ") + what + " failed: " + sqlite3_errmsg(db_));
    }

    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// BEGIN IMMEDIATE takes the write lock at once, so two writers never deadlock on an upgrade.
class Transaction {
public:
    explicit Transaction(sqlite3* db) : db_(db) { Exec("BEGIN IMMEDIATE"); }
    ~Transaction() {
        if (!done_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void Commit() {
        Exec("COMMIT");
        done_ = true;
    }

private:
    void Exec(const char* sql) {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            throw DatabaseError(std::string("database ") + sql + " failed: " + sqlite3_errmsg(db_));
    }

    sqlite3* db_;
    bool done_ = false;
};

std::string Hex(const unsigned char* bytes, std::size_t size) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 0x0f];
    }
    return out;
}

// Sign-in ids are kept only as their hash: a copy of the file does not reveal whose records it holds.
std::string HashAuthId(const std::string& authId) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int size = 0;
    if (EVP_Digest(authId.data(), authId.size(), digest.data(), &size, EVP_sha256(), nullptr) != 1)
        throw DatabaseError("hashing a sign-in id failed");
    return Hex(digest.data(), size);
}

// A user id that cannot be guessed: it is all a private promotion asks for.
std::string NewUserId() {
    std::array<unsigned char, 8> bytes{};
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1)
        throw DatabaseError("making a user id failed: no secure random bytes");
    return Hex(bytes.data(), bytes.size());
}

void RequireId(const std::string& value, const char* what) {
    if (value.empty()) throw std::invalid_argument(std::string("empty ") + what);
    if (value.size() > Database::MaxIdLength)
        throw std::invalid_argument(std::string(what) + " longer than " +
                                    std::to_string(Database::MaxIdLength) + " characters");
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string Trimmed(const std::string& text) {
    const auto begin = std::find_if_not(text.begin(), text.end(), IsBlank);
    const auto end =
        std::find_if_not(text.rbegin(), std::string::const_reverse_iterator(begin), IsBlank).base();
    return std::string(begin, end);
}

void RequireNonEmptyEntries(const std::vector<std::string>& list, const char* what) {
    for (const auto& entry : list) {
        if (entry.empty()) throw std::invalid_argument(std::string("empty ") + what);
        if (entry.size() > Database::MaxIdLength)
            throw std::invalid_argument(std::string(what) + " longer than " +
                                        std::to_string(Database::MaxIdLength) + " characters");
    }
}

std::string ToJsonList(const std::vector<std::string>& list) {
    return nlohmann::json(list).dump();
}

std::vector<std::string> FromJsonList(const std::string& text) {
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_array()) throw DatabaseError("damaged list in the database: " + text);
    std::vector<std::string> list;
    for (const auto& entry : json) {
        if (!entry.is_string()) throw DatabaseError("damaged list in the database: " + text);
        list.push_back(entry.get<std::string>());
    }
    return list;
}

bool SupportsVersion(const std::string& versionsJson, const std::string& gameVersion) {
    const auto versions = FromJsonList(versionsJson);
    return versions.empty() || std::find(versions.begin(), versions.end(), gameVersion) != versions.end();
}

// Columns money, gold, cars at the given positions.
Database::Reward RewardFrom(const Statement& row, int first) {
    Database::Reward reward;
    reward.money = static_cast<std::int32_t>(row.Int(first));
    reward.gold = static_cast<std::int32_t>(row.Int(first + 1));
    reward.cars = FromJsonList(row.Text(first + 2));
    return reward;
}

}  // namespace

Database::Database(const std::filesystem::path& file) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(file.string().c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw DatabaseError("cannot open the database " + file.string() + ": " + message);
    }
    try {
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        sqlite3_extended_result_codes(db_, 1);
        Execute("PRAGMA journal_mode = WAL");
        Execute("PRAGMA synchronous = NORMAL");
        Execute("PRAGMA foreign_keys = ON");
        CreateSchema();
    } catch (...) {
        Close();
        throw;
    }
}

Database::~Database() {
    Close();
}

void Database::Close() {
    for (auto& [sql, statement] : prepared_) sqlite3_finalize(statement);
    prepared_.clear();
    sqlite3_close(db_);
    db_ = nullptr;
}

void Database::Remember(const std::string& authHash, const std::string& userId) {
    std::unique_lock lock(userIdsMutex_);
    // Bounded: when full, the players seen since take its place.
    if (userIds_.size() >= kRememberedUserIds) userIds_.clear();
    userIds_.emplace(authHash, userId);
}

void Database::Execute(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : sqlite3_errmsg(db_);
        sqlite3_free(error);
        throw DatabaseError("database statement failed: " + message);
    }
}

void Database::CreateSchema() {
    Transaction transaction(db_);
    Statement version(db_, prepared_, "PRAGMA user_version");
    const std::int64_t current = version.Step() ? version.Int(0) : 0;
    if (current > kSchemaVersion)
        throw DatabaseError("the database was made by a newer server (schema " + std::to_string(current) +
                            ")");
    if (current < kSchemaVersion) {
        Execute(kSchema);
        Execute(("PRAGMA user_version = " + std::to_string(kSchemaVersion)).c_str());
    }
    transaction.Commit();
}

std::int64_t Database::PlayerRowFor(const std::string& authHash, bool create) {
    Statement find(db_, prepared_, "SELECT id FROM players WHERE auth_hash = ?1");
    find.Bind(1, authHash);
    if (find.Step()) return find.Int(0);
    if (!create) return 0;
    for (;;) {
        const std::string userId = NewUserId();
        Statement taken(db_, prepared_, "SELECT 1 FROM players WHERE user_id = ?1");
        taken.Bind(1, userId);
        if (taken.Step()) continue;
        Statement insert(db_, prepared_, "INSERT INTO players (auth_hash, user_id) VALUES (?1, ?2)");
        insert.Bind(1, authHash).Bind(2, userId).Run();
        return sqlite3_last_insert_rowid(db_);
    }
}

std::string Database::UserIdFor(const std::string& authId) {
    RequireId(authId, "sign-in id");
    const std::string hash = HashAuthId(authId);
    {
        std::shared_lock known(userIdsMutex_);
        const auto found = userIds_.find(hash);
        if (found != userIds_.end()) return found->second;
    }
    std::string userId;
    {
        std::lock_guard lock(mutex_);
        Statement known(db_, prepared_, "SELECT user_id FROM players WHERE auth_hash = ?1");
        known.Bind(1, hash);
        if (known.Step()) {
            userId = known.Text(0);
        } else {
            known.Reset();
            Transaction transaction(db_);
            const std::int64_t row = PlayerRowFor(hash, true);
            Statement select(db_, prepared_, "SELECT user_id FROM players WHERE id = ?1");
            select.Bind(1, row);
            if (!select.Step()) throw DatabaseError("a player vanished while being read");
            userId = select.Text(0);
            select.Reset();
            transaction.Commit();
        }
    }
    Remember(hash, userId);
    return userId;
}

std::optional<Database::StoredPlayer> Database::FindPlayer(const std::string& authId) {
    if (authId.empty() || authId.size() > MaxIdLength) return std::nullopt;
    const std::string hash = HashAuthId(authId);
    std::lock_guard lock(mutex_);
    // A read transaction, so the user id and the fields come from the same moment.
    Execute("BEGIN");
    struct EndRead {
        Database* self;
        ~EndRead() { sqlite3_exec(self->db_, "COMMIT", nullptr, nullptr, nullptr); }
    } endRead{this};

    Statement player(db_, prepared_, "SELECT id, user_id FROM players WHERE auth_hash = ?1");
    player.Bind(1, hash);
    if (!player.Step()) return std::nullopt;
    StoredPlayer stored;
    stored.userId = player.Text(1);
    Statement fields(db_, prepared_, "SELECT name, value FROM player_fields WHERE player_id = ?1");
    fields.Bind(1, player.Int(0));
    while (fields.Step()) stored.fields.emplace(fields.Text(0), fields.Text(1));
    if (stored.fields.empty()) return std::nullopt;
    return stored;
}

void Database::Sync(const std::string& authId, const std::vector<Packet>& packets) {
    RequireId(authId, "sign-in id");
    for (const auto& packet : packets) {
        const auto kind = protocol::web::KindOf(packet.field);
        if (!kind) throw std::invalid_argument("unknown field " + packet.field.substr(0, 64));
        if (*kind == protocol::web::FieldKind::Number && !protocol::web::ParseNumber(packet.value))
            throw std::invalid_argument("field " + packet.field + " is not a 32-bit decimal number");
    }
    const std::string hash = HashAuthId(authId);
    std::lock_guard lock(mutex_);
    Transaction transaction(db_);
    const std::int64_t row = PlayerRowFor(hash, true);
    Statement upsert(db_, prepared_,
                     "INSERT INTO player_fields (player_id, name, value) VALUES (?1, ?2, ?3) "
                     "ON CONFLICT (player_id, name) DO UPDATE SET value = excluded.value");
    for (const auto& packet : packets) {
        upsert.Bind(1, row).Bind(2, packet.field).Bind(3, packet.value).Run();
        upsert.Reset();
    }
    if (!packets.empty()) {
        Statement touch(db_, prepared_,
                        "UPDATE players SET synced_at = strftime('%Y-%m-%dT%H:%M:%SZ', 'now') WHERE id = ?1");
        touch.Bind(1, row).Run();
    }
    transaction.Commit();
}

Database::PromoResult Database::RedeemCode(const std::string& code, const std::string& gameVersion) {
    const std::string key = Trimmed(code);
    if (key.empty() || key.size() > MaxIdLength) return {};
    std::lock_guard lock(mutex_);
    Transaction transaction(db_);
    PromoResult result{PromoStatus::Granted, {}};
    {
        Statement find(db_, prepared_,
                       "SELECT money, gold, cars, game_versions, stock FROM promo_codes WHERE code = ?1");
        find.Bind(1, key);
        if (!find.Step()) return {};
        if (!SupportsVersion(find.Text(3), gameVersion)) return {PromoStatus::VersionNotSupported, {}};
        if (!find.IsNull(4) && find.Int(4) <= 0) return {PromoStatus::SoldOut, {}};
        result.reward = RewardFrom(find, 0);
    }
    Statement take(db_, prepared_,
                   "UPDATE promo_codes SET stock = CASE WHEN stock IS NULL THEN NULL ELSE stock - 1 END, "
                   "redeemed = redeemed + 1 WHERE code = ?1");
    take.Bind(1, key).Run();
    transaction.Commit();
    return result;
}

Database::PromoResult Database::ClaimPrivatePromotion(const std::string& userId,
                                                      const std::string& gameVersion) {
    if (userId.empty() || userId.size() > MaxIdLength) return {};
    std::lock_guard lock(mutex_);
    Transaction transaction(db_);
    std::optional<std::int64_t> claimed;
    bool anyWaiting = false;
    PromoResult result{PromoStatus::Granted, {}};
    {
        Statement waiting(db_, prepared_,
                          "SELECT id, money, gold, cars, game_versions FROM private_promos "
                          "WHERE user_id = ?1 AND claimed_at IS NULL ORDER BY id");
        waiting.Bind(1, userId);
        while (!claimed && waiting.Step()) {
            anyWaiting = true;
            if (!SupportsVersion(waiting.Text(4), gameVersion)) continue;
            claimed = waiting.Int(0);
            result.reward = RewardFrom(waiting, 1);
        }
    }
    if (!claimed) return {anyWaiting ? PromoStatus::VersionNotSupported : PromoStatus::NotFound, {}};
    Statement claim(
        db_, prepared_,
        "UPDATE private_promos SET claimed_at = strftime('%Y-%m-%dT%H:%M:%SZ', 'now') WHERE id = ?1");
    claim.Bind(1, *claimed).Run();
    transaction.Commit();
    return result;
}

void Database::AddCodePromotion(const CodePromotion& promotion) {
    RequireId(promotion.code, "promotion code");
    if (std::any_of(promotion.code.begin(), promotion.code.end(), IsBlank))
        throw std::invalid_argument("a promotion code may not hold blanks");
    if (promotion.stock && *promotion.stock < 0) throw std::invalid_argument("negative stock");
    RequireNonEmptyEntries(promotion.reward.cars, "car id");
    RequireNonEmptyEntries(promotion.gameVersions, "game version");
    std::lock_guard lock(mutex_);
    Transaction transaction(db_);
    Statement exists(db_, prepared_, "SELECT 1 FROM promo_codes WHERE code = ?1");
    exists.Bind(1, promotion.code);
    if (exists.Step())
        throw std::invalid_argument("the promotion code " + promotion.code + " exists already");
    Statement insert(db_, prepared_,
                     "INSERT INTO promo_codes (code, money, gold, cars, game_versions, stock) "
                     "VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    insert.Bind(1, promotion.code)
        .Bind(2, std::int64_t{promotion.reward.money})
        .Bind(3, std::int64_t{promotion.reward.gold})
        .Bind(4, ToJsonList(promotion.reward.cars))
        .Bind(5, ToJsonList(promotion.gameVersions))
        .Bind(6, promotion.stock)
        .Run();
    transaction.Commit();
}

std::int64_t Database::AddPrivatePromotion(const PrivatePromotion& promotion) {
    RequireId(promotion.userId, "user id");
    RequireNonEmptyEntries(promotion.reward.cars, "car id");
    RequireNonEmptyEntries(promotion.gameVersions, "game version");
    std::lock_guard lock(mutex_);
    Transaction transaction(db_);
    Statement player(db_, prepared_, "SELECT 1 FROM players WHERE user_id = ?1");
    player.Bind(1, promotion.userId);
    if (!player.Step()) throw std::invalid_argument("no player has the user id " + promotion.userId);
    Statement insert(db_, prepared_,
                     "INSERT INTO private_promos (user_id, money, gold, cars, game_versions) "
                     "VALUES (?1, ?2, ?3, ?4, ?5)");
    insert.Bind(1, promotion.userId)
        .Bind(2, std::int64_t{promotion.reward.money})
        .Bind(3, std::int64_t{promotion.reward.gold})
        .Bind(4, ToJsonList(promotion.reward.cars))
        .Bind(5, ToJsonList(promotion.gameVersions))
        .Run();
    const std::int64_t id = sqlite3_last_insert_rowid(db_);
    transaction.Commit();
    return id;
}

}  // namespace web
