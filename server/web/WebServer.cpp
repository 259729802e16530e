#include "web/WebServer.h"

#include <httplib.h>
#include <openssl/rand.h>
#include <sys/socket.h>

#include <array>
#include <atomic>
#include <chrono>
#include <ctime>
#include <iostream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <utility>

#include "web/Database.h"
#include "web/PlayerFields.h"
#include "web/RequestLog.h"

namespace web {

namespace {

constexpr const char* kSuccessful = "((Successful))";
constexpr const char* kError = "((WebServerError))";
constexpr const char* kTextType = "text/plain; charset=utf-8";

// Error names the game knows; a name it does not know reads as Unknown there.
constexpr const char* kUnknown = "Unknown";
constexpr const char* kPlayerNotFound = "PlayerNotFound";
constexpr const char* kPromoNotFound = "PromoNotFound";
constexpr const char* kPromoSoldOut = "PromoSoldOut";
constexpr const char* kVersionNotSupported = "GameVersionNotSupportingForThisPromo";
constexpr const char* kPromoNotFoundForPlayer = "PromoNotFoundForPlayer";

// The packets array holds objects of two strings; anything nested deeper is not a packet list.
constexpr int kMaxPacketsDepth = 4;

std::string Dump(const nlohmann::ordered_json& json) {
    return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// The URL-encoded form of a post. Forms are read here rather than by the HTTP library, which caps
// them far below the size of a player's record.
using Form = httplib::Params;

std::string Param(const Form& form, const char* name) {
    const auto found = form.find(name);
    return found == form.end() ? std::string() : found->second;
}

// Set by a page that logged its own request, so the general request logger skips it. Each request
// is read, handled and logged on one thread.
thread_local bool requestLoggedByPage = false;

void Reply(httplib::Response& response, const std::string& body) {
    response.set_content(body, kTextType);
}
void ReplySuccess(httplib::Response& response, const std::string& rest) {
    Reply(response, kSuccessful + rest);
}
void ReplyError(httplib::Response& response, const char* name) {
    Reply(response, std::string(kError) + name);
}

std::optional<std::vector<Database::Packet>> ParsePackets(const std::string& text) {
    struct TooDeep {};
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(
            text,
            [](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
                if (depth > kMaxPacketsDepth) throw TooDeep{};
                return true;
            },
            false);
    } catch (const TooDeep&) {
        return std::nullopt;
    }
    if (!json.is_array()) return std::nullopt;
    std::vector<Database::Packet> packets;
    packets.reserve(json.size());
    for (auto& element : json) {
        if (!element.is_object()) return std::nullopt;
        const auto field = element.find("field");
        const auto value = element.find("value");
        if (field == element.end() || value == element.end() || !field->is_string() || !value->is_string())
            return std::nullopt;
        packets.push_back({field->get<std::string>(), value->get<std::string>()});
    }
    return packets;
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

void ReplyPromo(httplib::Response& response, const Database::PromoResult& result, const char* notFound) {
    switch (result.status) {
        case Database::PromoStatus::Granted:
            ReplySuccess(response, RewardJson(result.reward));
            return;
        case Database::PromoStatus::NotFound:
            ReplyError(response, notFound);
            return;
        case Database::PromoStatus::SoldOut:
            ReplyError(response, kPromoSoldOut);
            return;
        case Database::PromoStatus::VersionNotSupported:
            ReplyError(response, kVersionNotSupported);
            return;
    }
    ReplyError(response, kUnknown);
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

}  // namespace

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

void WebServer::Route() {
    auto& server = *server_;
    const std::string base = BasePath;

    // A page reads its form and answers in the game's terms; only a broken request changes the status.
    auto page = [this](auto handler) {
        return [this, handler](const httplib::Request& request, httplib::Response& response,
                               const httplib::ContentReader& reader) {
            std::string body;
            bool tooLarge = false;
            const bool read = reader([&](const char* data, std::size_t length) {
                tooLarge = body.size() + length > options_.maxPayload;
                if (!tooLarge) body.append(data, length);
                return !tooLarge;
            });
            if (!read) {
                if (response.status == -1) response.status = tooLarge ? 413 : 400;
                return;
            }
            Form form;
            httplib::detail::parse_query_text(body, form);
            std::string why;
            try {
                handler(form, response);
            } catch (const std::invalid_argument& refused) {
                why = std::string(" (refused: ") + refused.what() + ")";
                ReplyError(response, kUnknown);
            } catch (const std::exception& failure) {
                why = std::string(" (failed: ") + failure.what() + ")";
                // A storage failure is worth a line also outside development mode.
                if (!options_.logRequests)
                    Log("curbside-web: request failed: " + RequestLog::Cut(failure.what()));
                ReplyError(response, kUnknown);
            }
            if (options_.logRequests) {
                response.status = 200;
                Log(RequestLog::Line(request, form, response) + RequestLog::Cut(why));
                requestLoggedByPage = true;
            }
        };
    };

    server.Post(base + "/SaveSystem.php", page([this](const Form& form, httplib::Response& response) {
                    const std::string event = Param(form, "Event");
                    const std::string authId = Param(form, "authID");
                    if (event == "GetUserID") {
                        ReplySuccess(response, database_.UserIdFor(authId));
                    } else if (event == "GetData") {
                        const auto player = database_.FindPlayer(authId);
                        if (!player) return ReplyError(response, kPlayerNotFound);
                        ReplySuccess(response, RecordJson(*player, authId));
                    } else if (event == "SyncPlayerData") {
                        const auto packetsField = form.find("packets");
                        if (packetsField == form.end()) return ReplyError(response, kUnknown);
                        const auto packets = ParsePackets(packetsField->second);
                        if (!packets) return ReplyError(response, kUnknown);
                        database_.Sync(authId, *packets);
                        ReplySuccess(response, "");
                    } else {
                        ReplyError(response, kUnknown);
                    }
                }));

    server.Post(base + "/PromoManager.php", page([this](const Form& form, httplib::Response& response) {
                    const std::string event = Param(form, "Event");
                    const std::string gameVersion = Param(form, "gameVersion");
                    if (event == "ApplyPromo") {
                        ReplyPromo(response, database_.RedeemCode(Param(form, "promoID"), gameVersion),
                                   kPromoNotFound);
                    } else if (event == "CheckPrivatePromo") {
                        ReplyPromo(response,
                                   database_.ClaimPrivatePromotion(Param(form, "userID"), gameVersion),
                                   kPromoNotFoundForPlayer);
                    } else {
                        ReplyError(response, kUnknown);
                    }
                }));

    server.Get(base + "/DateTime.php", [this](const httplib::Request&, httplib::Response& response) {
        try {
            nlohmann::ordered_json time;
            time["id"] = RandomId();
            time["currentDateTime"] = UtcNow();
            response.set_content(Dump(time), "application/json");
        } catch (const std::exception& failure) {
            Log(std::string("curbside-web: request failed: ") + RequestLog::Cut(failure.what()));
            response.status = 500;
        }
    });

    server.set_payload_max_length(options_.maxPayload);
    if (options_.logRequests) {
        server.set_logger([this](const httplib::Request& request, const httplib::Response& response) {
            if (std::exchange(requestLoggedByPage, false)) return;
            Log(RequestLog::Line(request, request.params, response));
        });
    }
}

int WebServer::Start(const std::string& host, int port) {
    if (server_) throw std::logic_error("the web server is started once");
    server_ = std::make_unique<httplib::Server>();
    Route();
    socket_t listening = INVALID_SOCKET;
    server_->set_socket_options([&listening](socket_t socket) {
        httplib::default_socket_options(socket);
        listening = socket;
    });
    const int bound =
        port == 0 ? server_->bind_to_any_port(host) : (server_->bind_to_port(host, port) ? port : -1);
    if (bound <= 0) {
        server_.reset();
        throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(port));
    }
    // The library queues only 5 connections; a burst of players beyond that would wait for the
    // kernel's 1 s retry. Listening again on the bound socket raises the queue.
    if (listening != INVALID_SOCKET) ::listen(listening, SOMAXCONN);
    server_->set_socket_options(httplib::default_socket_options);
    host_ = host;
    port_ = bound;
    auto ended = std::make_shared<std::atomic<bool>>(false);
    thread_ = std::thread([server = server_.get(), ended] {
        server->listen_after_bind();
        *ended = true;
    });
    // Return only once connections are accepted, so that Stop never races the start of the loop.
    while (!server_->is_running() && !*ended) std::this_thread::yield();
    if (!server_->is_running()) {
        Stop();
        throw std::runtime_error("the web server stopped at once on " + host + ":" + std::to_string(bound));
    }
    return bound;
}

void WebServer::Stop() {
    if (!server_) return;
    server_->stop();
    if (thread_.joinable()) thread_.join();
    server_.reset();
}

std::string WebServer::BaseUrl() const {
    return "http://" + host_ + ":" + std::to_string(port_) + BasePath;
}

}  // namespace web
