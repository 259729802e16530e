/*
 * Gives each test its own running web server and posts forms to it. Building a TestServer makes
 * the folder, opens the database in it, then starts the server on that database; destroying it
 * takes the three down in reverse. The named requests build a form and go through Post, which uses
 * a new client each time, so a test gets either the reply's body or a text in angle brackets
 * saying what went wrong.
 */
#pragma once
// A real web server on 127.0.0.1 with a port the system picks and a database in a fresh temporary
// folder, removed afterwards.

#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "web/Database.h"
#include "web/WebServer.h"

namespace web::testing {

inline constexpr const char* SaveSystemPage = "/DUNVEX/SaveSystem.php";
inline constexpr const char* PromoManagerPage = "/DUNVEX/PromoManager.php";
inline constexpr const char* DateTimePage = "/DUNVEX/DateTime.php";

inline Database::Reward Reward(std::int32_t money, std::int32_t gold, std::vector<std::string> cars = {}) {
    Database::Reward reward;
    reward.money = money;
    reward.gold = gold;
    reward.cars = std::move(cars);
    return reward;
}

class TestServer {
public:
    explicit TestServer(WebServer::Options options = {}) {
        // mkdtemp writes the chosen name over the six X's in place, so it needs the string's own
        // writable buffer; the folder is taken from the same string afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "curbside-web-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
        folder = pattern;
        database = std::make_unique<Database>(DatabaseFile());
        server = std::make_unique<WebServer>(*database, std::move(options));
        port = server->Start();
    }
    ~TestServer() {
        // The server goes first, while the database it was given by reference still exists; the
        // database goes next, before the folder holding its file. A failed removal is ignored,
        // since a destructor must not throw.
        server.reset();
        database.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    std::filesystem::path DatabaseFile() const { return folder / "web.db"; }

    // A client of its own for each caller: clients are not shared between threads.
    httplib::Client Client() const {
        httplib::Client client("127.0.0.1", port);
        client.set_read_timeout(30, 0);
        client.set_write_timeout(30, 0);
        return client;
    }

    // Posts a form and returns the body of a reply with status 200 ("<status N>" otherwise).
    std::string Post(const char* page, const httplib::Params& form) const {
        auto client = Client();
        auto result = client.Post(page, form);
        // Failures come back as text and not as exceptions, so a comparison in a test fails with
        // the cause in its message.
        if (!result) return "<no reply: " + httplib::to_string(result.error()) + ">";
        if (result->status != 200) return "<status " + std::to_string(result->status) + ">";
        return result->body;
    }

    std::string GetUserId(const std::string& authId) const {
        return Post(SaveSystemPage, {{"Event", "GetUserID"}, {"authID", authId}});
    }
    std::string GetData(const std::string& authId) const {
        return Post(SaveSystemPage, {{"Event", "GetData"}, {"authID", authId}});
    }
    std::string Sync(const std::string& authId,
                     const std::vector<std::pair<std::string, std::string>>& packets) const {
        // Starting from an explicit array makes an empty packet list go out as "[]" and not
        // "null". A packet of money and 5 becomes [{"field":"money","value":"5"}], sent as text in
        // a single form field.
        nlohmann::json list = nlohmann::json::array();
        for (const auto& [field, value] : packets) list.push_back({{"field", field}, {"value", value}});
        return Post(SaveSystemPage,
                    {{"Event", "SyncPlayerData"}, {"authID", authId}, {"packets", list.dump()}});
    }
    std::string ApplyPromo(const std::string& code, const std::string& gameVersion) const {
        return Post(PromoManagerPage,
                    {{"Event", "ApplyPromo"}, {"promoID", code}, {"gameVersion", gameVersion}});
    }
    std::string CheckPrivatePromo(const std::string& userId, const std::string& gameVersion) const {
        return Post(PromoManagerPage,
                    {{"Event", "CheckPrivatePromo"}, {"userID", userId}, {"gameVersion", gameVersion}});
    }

    // The record of a successful "GetData" reply, or null.
    nlohmann::ordered_json Record(const std::string& authId) const {
        const std::string body = GetData(authId);
        // These 14 characters are cut off and the rest is parsed as JSON, keeping the keys in the
        // order they were sent; malformed JSON after them throws.
        const std::string prefix = "((Successful))";
        if (body.rfind(prefix, 0) != 0) return nullptr;
        return nlohmann::ordered_json::parse(body.substr(prefix.size()));
    }

    std::filesystem::path folder;
    std::unique_ptr<Database> database;
    std::unique_ptr<WebServer> server;
    int port = 0;
};

}  // namespace web::testing
