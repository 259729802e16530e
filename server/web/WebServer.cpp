/*
 * Answers the game's requests: Handle picks a page by its path, and ServeForm or ServeDateTime
 * checks the method and builds the reply. ServeForm reads the form and runs a page method, which
 * calls the database and fills an Outcome; exceptions become an error in that Outcome, and its ids
 * and note go to the log line. Handlers may run on several threads at once, so each request keeps
 * its own Form and Outcome, and what they share is the database and the options. Start creates the
 * HTTP server whose callbacks lead back into this object, and Stop ends it.
 */
#include "web/WebServer.h"

#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <ctime>
#include <iostream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <utility>

#include "protocol/web/Fields.h"
#include "protocol/web/LogText.h"
#include "protocol/web/Pages.h"
#include "protocol/web/Replies.h"
#include "web/Database.h"
#include "web/PacketList.h"
#include "web/PlayerFields.h"
#include "web/RequestLog.h"

namespace web {

namespace {

namespace wire = protocol::web;
using wire::ErrorType;

constexpr const char* kTextType = "text/plain; charset=utf-8";
constexpr std::string_view kFormType = "application/x-www-form-urlencoded";

// Invalid UTF-8 in a stored text is replaced instead of throwing, so one bad byte does not cost
// the player the whole record. The ordered type keeps members in the order they were added.
std::string Dump(const nlohmann::ordered_json& json) {
    return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// The record in the order the game declares it: ids, name and numbers, then the JSON texts.
std::string RecordJson(const Database::StoredPlayer& player, const std::string& authId) {
    nlohmann::ordered_json record;
    record[std::string(wire::record::UserID)] = player.userId;
    record[std::string(wire::record::AuthID)] = authId;
    for (const auto& field : wire::kSyncedFields) {
        const std::string name(field.name);
        const auto stored = player.fields.find(name);
        // Every synced field appears in the record even if it was never stored: a text is then
        // sent empty, and a number whose text does not parse is sent as 0.
        const std::string text = stored == player.fields.end() ? std::string() : stored->second;
        if (field.kind == wire::FieldKind::Number)
            record[name] = wire::ParseNumber(text).value_or(0);
        else
            record[name] = text;
    }
    return Dump(record);
}

std::string RewardJson(const Database::Reward& reward) {
    nlohmann::ordered_json json;
    json[std::string(wire::reward::Money)] = reward.money;
    json[std::string(wire::reward::Gold)] = reward.gold;
    json[std::string(wire::reward::Cars)] = reward.cars;
    return Dump(json);
}

// Eight random bytes become 16 hex digits, high half first: byte 0xA7 gives "a7". A failure of the
// generator throws, which ServeDateTime turns into a 500.
std::string RandomId() {
    std::array<unsigned char, 8> bytes{};
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1)
        throw std::runtime_error("no random bytes");
    static constexpr char digits[] = "0123456789abcdef";
    std::string id;
    for (unsigned char byte : bytes) {
        id += digits[byte >> 4];
        id += digits[byte & 0x0f];
    }
    return id;
}

std::string UtcNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    // gmtime_r fills the caller's own struct, while gmtime shares one between the threads that
    // serve requests.
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// A form post carries no content type or the URL-encoded one (parameters such as a charset aside).
bool IsFormType(std::string_view type) {
    // With no ';' the whole text stays. "Application/X-WWW-Form-Urlencoded ; charset=utf-8" is cut
    // at the ';', loses its trailing space and then matches.
    type = type.substr(0, type.find(';'));
    while (!type.empty() && type.back() == ' ') type.remove_suffix(1);
    if (type.empty()) return true;
    // This form of std::equal also compares the lengths, so a mere prefix does not match. Only the
    // received side is lowered, as the constant is lower case already.
    return std::equal(type.begin(), type.end(), kFormType.begin(), kFormType.end(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

}  // namespace

// What a page answers, and what the log line needs besides the form.
struct WebServer::Outcome {
    std::string reply;
    std::vector<std::string> ids;  // ids the reply gave out
    std::string note;

    // Success and Error each replace the whole reply, so an error set after a success leaves
    // nothing of it in the body.
    void Success(const std::string& rest) { reply = std::string(wire::kSuccessful) + rest; }
    void Error(ErrorType error) { reply = std::string(wire::kError) + std::string(wire::NameOf(error)); }
    // The caller supplies the error for NotFound, because a code and a private promotion report it
    // differently; the other statuses map the same way for both.
    void Promo(const Database::PromoResult& result, ErrorType notFound) {
        switch (result.status) {
            case Database::PromoStatus::Granted:
                return Success(RewardJson(result.reward));
            case Database::PromoStatus::NotFound:
                return Error(notFound);
            case Database::PromoStatus::SoldOut:
                return Error(ErrorType::PromoSoldOut);
            case Database::PromoStatus::VersionNotSupported:
                return Error(ErrorType::GameVersionNotSupportingForThisPromo);
        }
        // Each case above returns, so this is reached only by a status value outside the list.
        Error(ErrorType::Unknown);
    }
};

WebServer::WebServer(Database& database) : WebServer(database, Options{}) {}

WebServer::WebServer(Database& database, Options options)
    : database_(database), options_(std::move(options)) {}

// The serving threads call back into this object, so they are ended before any of its members is
// destroyed.
WebServer::~WebServer() {
    Stop();
}

// A log function from the options is called without a lock and may be entered by several threads
// at once, so it must cope with that itself. The mutex for standard error is static and therefore
// shared by every WebServer in the process, which keeps lines whole.
void WebServer::Log(std::string_view line) const {
    if (options_.log) {
        options_.log(line);
        return;
    }
    static std::mutex stderrMutex;
    std::lock_guard lock(stderrMutex);
    std::cerr << line << '\n' << std::flush;
}

void WebServer::SaveSystemPage(const Form& form, Outcome& outcome) {
    const std::string event = FormReader::First(form, std::string(wire::form::Event));
    const std::string authId = FormReader::First(form, std::string(wire::form::AuthID));
    if (event == wire::events::GetUserID) {
        const std::string userId = database_.UserIdFor(authId);
        // The new reply contains this id, so it is handed to the log line for masking; the form
        // alone does not hold it.
        outcome.ids.push_back(userId);
        outcome.Success(userId);
    } else if (event == wire::events::GetData) {
        const auto player = database_.FindPlayer(authId);
        if (!player) return outcome.Error(ErrorType::PlayerNotFound);
        outcome.ids.push_back(player->userId);
        outcome.Success(RecordJson(*player, authId));
    } else if (event == wire::events::SyncPlayerData) {
        const auto packetsField = form.find(std::string(wire::form::Packets));
        // A missing field is an error, but the text "[]" is a valid empty list and goes on to
        // Sync.
        if (packetsField == form.end()) return outcome.Error(ErrorType::Unknown);
        const auto packets = PacketList::Read(packetsField->second);
        if (!packets) {
            outcome.note = "refused: packets that are not a list of packets";
            return outcome.Error(ErrorType::Unknown);
        }
        // Every packet is checked before the first is stored: if the third of three is refused,
        // the other two are not stored either.
        for (const auto& packet : *packets) {
            if (auto why = PlayerFields::WhyRefused(packet.field, packet.value)) {
                outcome.note = "refused: " + *why;
                return outcome.Error(ErrorType::Unknown);
            }
        }
        database_.Sync(authId, *packets);
        outcome.Success("");
    } else {
        outcome.Error(ErrorType::Unknown);
    }
}

void WebServer::PromoManagerPage(const Form& form, Outcome& outcome) {
    const std::string event = FormReader::First(form, std::string(wire::form::Event));
    const std::string gameVersion = FormReader::First(form, std::string(wire::form::GameVersion));
    if (event == wire::events::ApplyPromo) {
        outcome.Promo(
            database_.RedeemCode(FormReader::First(form, std::string(wire::form::PromoID)), gameVersion),
            ErrorType::PromoNotFound);
    } else if (event == wire::events::CheckPrivatePromo) {
        outcome.Promo(database_.ClaimPrivatePromotion(
                          FormReader::First(form, std::string(wire::form::UserID)), gameVersion),
                      ErrorType::PromoNotFoundForPlayer);
    } else {
        outcome.Error(ErrorType::Unknown);
    }
}

// A page reads its form and answers in the game's terms: status 200, the outcome in the body.
HttpServer::Reply WebServer::ServeForm(const HttpServer::Request& request, Page page) {
    if (request.method != "POST") return Plain(request, 405);
    if (!IsFormType(request.contentType)) return Plain(request, 415);
    const Form form = FormReader::Read(request.body);
    // Declared outside the try so that the handlers below can still fill in the reply and note
    // after a page has thrown.
    Outcome outcome;
    bool failed = false;
    try {
        (this->*page)(form, outcome);
    } catch (const std::invalid_argument& refused) {
        // invalid_argument derives from std::exception, so its handler must stay first. It marks a
        // refused value and leaves `failed` unset, so it is logged only when requests are logged.
        // The exception's text goes to the note, while the client sees just Unknown.
        outcome.note = std::string("refused: ") + refused.what();
        outcome.Error(ErrorType::Unknown);
    } catch (const std::exception& failure) {
        outcome.note = std::string("failed: ") + failure.what();
        outcome.Error(ErrorType::Unknown);
        failed = true;
    }
    if (options_.logRequests) {
        Log(RequestLog::Line(
            {request.method, request.path, &form, 200, outcome.reply, outcome.ids, outcome.note}));
    } else if (failed) {
        // A storage failure is worth a line also outside development mode.
        Log("curbside-web: request failed: " +
            RequestLog::Line({request.method, request.path, nullptr, 200, {}, {}, outcome.note}));
    }
    // The reply is moved out last, because the log line above still reads it.
    return {200, kTextType, std::move(outcome.reply)};
}

HttpServer::Reply WebServer::ServeDateTime(const HttpServer::Request& request) {
    if (request.method != "GET") return Plain(request, 405);
    HttpServer::Reply reply{200, "application/json", {}};
    try {
        nlohmann::ordered_json time;
        time[std::string(wire::datetime::Id)] = RandomId();
        time[std::string(wire::datetime::CurrentDateTime)] = UtcNow();
        reply.body = Dump(time);
    } catch (const std::exception& failure) {
        // The cause goes to the log and the client gets the bare status text. Assigning a new
        // reply also drops the JSON content type.
        Log(std::string("curbside-web: request failed: ") + wire::CutForLog(failure.what()));
        reply = {500, kTextType, std::string(HttpServer::StatusText(500))};
    }
    if (options_.logRequests) {
        // The request's path excludes the query, so the query is read as form fields to appear in
        // the line with its id fields masked.
        const Form query = FormReader::Read(request.query);
        Log(RequestLog::Line({request.method, request.path, &query, reply.status, reply.body, {}, {}}));
    }
    return reply;
}

// A plain reply for a request that is no page's: the status and its text.
HttpServer::Reply WebServer::Plain(const HttpServer::Request& request, int status) {
    HttpServer::Reply reply{status, kTextType, std::string(HttpServer::StatusText(status))};
    if (options_.logRequests) {
        const Form query = FormReader::Read(request.query);
        Log(RequestLog::Line({request.method, request.path, &query, status, reply.body, {}, {}}));
    }
    return reply;
}

// Paths are compared exactly, case included, and a trailing slash gives 404. A query does not
// matter, as it is not part of `path`.
HttpServer::Reply WebServer::Handle(const HttpServer::Request& request) {
    const std::string base(wire::kBasePath);
    if (request.path == base + std::string(wire::pages::SaveSystem))
        return ServeForm(request, &WebServer::SaveSystemPage);
    if (request.path == base + std::string(wire::pages::PromoManager))
        return ServeForm(request, &WebServer::PromoManagerPage);
    if (request.path == base + std::string(wire::pages::DateTime)) return ServeDateTime(request);
    return Plain(request, 404);
}

int WebServer::Start(const std::string& host, int port) {
    // Stop leaves server_ set, so a start after a stop is refused as well; only a failed start
    // clears it.
    if (server_) throw std::logic_error("the web server is started once");
    HttpServer::Limits limits;
    limits.maxBody = options_.maxPayload;
    limits.requestTimeout = options_.requestTimeout;
    limits.keepAliveTimeout = options_.keepAliveTimeout;
    limits.threads = options_.threads;
    HttpServer::RefusalObserver refused;
    if (options_.logRequests) {
        // Requests the HTTP server refuses itself, such as a 413, do not reach Handle, so without
        // this observer they would be absent from the request log.
        refused = [this](const HttpServer::Request& request, int status) {
            Log(RequestLog::Line(
                {request.method, request.path, nullptr, status, HttpServer::StatusText(status), {}, {}}));
        };
    }
    // Both callbacks hold `this`, so this object must outlive the serving threads.
    server_ = std::make_unique<HttpServer>(
        limits, [this](const HttpServer::Request& request) { return Handle(request); }, std::move(refused));
    try {
        port_ = server_->Start(host, port);
    } catch (...) {
        // Clearing the server lets the caller try again, for example with another port. host_ and
        // port_ still have their earlier values here.
        server_.reset();
        throw;
    }
    host_ = host;
    return port_;
}

void WebServer::Stop() {
    // Does nothing before a successful Start. The server object is kept, so a repeated call simply
    // reaches its Stop again.
    if (server_) server_->Stop();
}

// Uses the host as it was passed to Start and the port that was really bound, so it is meaningful
// only after Start has returned.
std::string WebServer::BaseUrl() const {
    return "http://" + host_ + ":" + std::to_string(port_) + std::string(wire::kBasePath);
}

}  // namespace web
