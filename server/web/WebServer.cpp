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

#include "web/Database.h"
#include "web/PacketList.h"
#include "web/PlayerFields.h"
#include "web/RequestLog.h"

namespace web {

namespace {

constexpr const char* kSuccessful = "((Successful))";
constexpr const char* kError = "((WebServerError))";
constexpr const char* kTextType = "text/plain; charset=utf-8";
constexpr std::string_view kFormType = "application/x-www-form-urlencoded";

// Error names the game knows; a name it does not know reads as Unknown there.
constexpr const char* kUnknown = "Unknown";
constexpr const char* kPlayerNotFound = "PlayerNotFound";
constexpr const char* kPromoNotFound = "PromoNotFound";
constexpr const char* kPromoSoldOut = "PromoSoldOut";
constexpr const char* kVersionNotSupported = "GameVersionNotSupportingForThisPromo";
constexpr const char* kPromoNotFoundForPlayer = "PromoNotFoundForPlayer";

std::string Dump(const nlohmann::ordered_json& json) {
    return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// The record in the order the game declares it: ids, name and numbers, then the JSON texts.
std::string RecordJson(const Database::StoredPlayer& player, const std::string& authId) {
    nlohmann::ordered_json record;
    record["UserID"] = player.userId;
    record["AuthID"] = authId;
    for (const auto& name : PlayerFields::Names()) {
        const auto stored = player.fields.find(name);
        const std::string text = stored == player.fields.end() ? std::string() : stored->second;
        if (PlayerFields::KindOf(name) == PlayerFields::Kind::Number)
            record[name] = PlayerFields::ParseNumber(text).value_or(0);
        else
            record[name] = text;
    }
    return Dump(record);
}

std::string RewardJson(const Database::Reward& reward) {
    nlohmann::ordered_json json;
    json["Money"] = reward.money;
    json["Gold"] = reward.gold;
    json["Cars"] = reward.cars;
    return Dump(json);
}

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
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// A form post carries no content type or the URL-encoded one (parameters such as a charset aside).
bool IsFormType(std::string_view type) {
    type = type.substr(0, type.find(';'));
    while (!type.empty() && type.back() == ' ') type.remove_suffix(1);
    if (type.empty()) return true;
    return std::equal(type.begin(), type.end(), kFormType.begin(), kFormType.end(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

}  // namespace

// What a page answers, and what the log line needs besides the form.
struct WebServer::Outcome {
    std::string reply;
    std::vector<std::string> ids;  // ids the reply gave out
    std::string note;

    void Success(const std::string& rest) { reply = kSuccessful + rest; }
    void Error(const char* name) { reply = std::string(kError) + name; }
    void Promo(const Database::PromoResult& result, const char* notFound) {
        switch (result.status) {
            case Database::PromoStatus::Granted:
                return Success(RewardJson(result.reward));
            case Database::PromoStatus::NotFound:
                return Error(notFound);
            case Database::PromoStatus::SoldOut:
                return Error(kPromoSoldOut);
            case Database::PromoStatus::VersionNotSupported:
                return Error(kVersionNotSupported);
        }
        Error(kUnknown);
    }
};

WebServer::WebServer(Database& database) : WebServer(database, Options{}) {}

WebServer::WebServer(Database& database, Options options)
    : database_(database), options_(std::move(options)) {}

WebServer::~WebServer() {
    Stop();
}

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
    const std::string event = FormReader::First(form, "Event");
    const std::string authId = FormReader::First(form, "authID");
    if (event == "GetUserID") {
        const std::string userId = database_.UserIdFor(authId);
        outcome.ids.push_back(userId);
        outcome.Success(userId);
    } else if (event == "GetData") {
        const auto player = database_.FindPlayer(authId);
        if (!player) return outcome.Error(kPlayerNotFound);
        outcome.ids.push_back(player->userId);
        outcome.Success(RecordJson(*player, authId));
    } else if (event == "SyncPlayerData") {
        const auto packetsField = form.find("packets");
        if (packetsField == form.end()) return outcome.Error(kUnknown);
        const auto packets = PacketList::Read(packetsField->second);
        if (!packets) {
            outcome.note = "refused: packets that are not a list of packets";
            return outcome.Error(kUnknown);
        }
        for (const auto& packet : *packets) {
            if (auto why = PlayerFields::WhyRefused(packet.field, packet.value)) {
                outcome.note = "refused: " + *why;
                return outcome.Error(kUnknown);
            }
        }
        database_.Sync(authId, *packets);
        outcome.Success("");
    } else {
        outcome.Error(kUnknown);
    }
}

void WebServer::PromoManagerPage(const Form& form, Outcome& outcome) {
    const std::string event = FormReader::First(form, "Event");
    const std::string gameVersion = FormReader::First(form, "gameVersion");
    if (event == "ApplyPromo") {
        outcome.Promo(database_.RedeemCode(FormReader::First(form, "promoID"), gameVersion), kPromoNotFound);
    } else if (event == "CheckPrivatePromo") {
        outcome.Promo(database_.ClaimPrivatePromotion(FormReader::First(form, "userID"), gameVersion),
                      kPromoNotFoundForPlayer);
    } else {
        outcome.Error(kUnknown);
    }
}

// A page reads its form and answers in the game's terms: status 200, the outcome in the body.
HttpServer::Reply WebServer::ServeForm(const HttpServer::Request& request, Page page) {
    if (request.method != "POST") return Plain(request, 405);
    if (!IsFormType(request.contentType)) return Plain(request, 415);
    const Form form = FormReader::Read(request.body);
    Outcome outcome;
    bool failed = false;
    try {
        (this->*page)(form, outcome);
    } catch (const std::invalid_argument& refused) {
        outcome.note = std::string("refused: ") + refused.what();
        outcome.Error(kUnknown);
    } catch (const std::exception& failure) {
        outcome.note = std::string("failed: ") + failure.what();
        outcome.Error(kUnknown);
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
    return {200, kTextType, std::move(outcome.reply)};
}

HttpServer::Reply WebServer::ServeDateTime(const HttpServer::Request& request) {
    if (request.method != "GET") return Plain(request, 405);
    HttpServer::Reply reply{200, "application/json", {}};
    try {
        nlohmann::ordered_json time;
        time["id"] = RandomId();
        time["currentDateTime"] = UtcNow();
        reply.body = Dump(time);
    } catch (const std::exception& failure) {
        Log(std::string("curbside-web: request failed: ") + RequestLog::Cut(failure.what()));
        reply = {500, kTextType, std::string(HttpServer::StatusText(500))};
    }
    if (options_.logRequests) {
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

HttpServer::Reply WebServer::Handle(const HttpServer::Request& request) {
    const std::string base = BasePath;
    if (request.path == base + "/SaveSystem.php") return ServeForm(request, &WebServer::SaveSystemPage);
    if (request.path == base + "/PromoManager.php") return ServeForm(request, &WebServer::PromoManagerPage);
    if (request.path == base + "/DateTime.php") return ServeDateTime(request);
    return Plain(request, 404);
}

int WebServer::Start(const std::string& host, int port) {
    if (server_) throw std::logic_error("the web server is started once");
    HttpServer::Limits limits;
    limits.maxBody = options_.maxPayload;
    limits.requestTimeout = options_.requestTimeout;
    limits.keepAliveTimeout = options_.keepAliveTimeout;
    limits.threads = options_.threads;
    HttpServer::RefusalObserver refused;
    if (options_.logRequests) {
        refused = [this](const HttpServer::Request& request, int status) {
            Log(RequestLog::Line(
                {request.method, request.path, nullptr, status, HttpServer::StatusText(status), {}, {}}));
        };
    }
    server_ = std::make_unique<HttpServer>(
        limits, [this](const HttpServer::Request& request) { return Handle(request); }, std::move(refused));
    try {
        port_ = server_->Start(host, port);
    } catch (...) {
        server_.reset();
        throw;
    }
    host_ = host;
    return port_;
}

void WebServer::Stop() {
    if (server_) server_->Stop();
}

std::string WebServer::BaseUrl() const {
    return "http://" + host_ + ":" + std::to_string(port_) + BasePath;
}

}  // namespace web
