#pragma once
// The game's web server: the pages the game posts its forms to, served over HTTP under "/DUNVEX".
//
// Pages (every reply has status 200 unless the request itself is broken; the body tells the outcome):
//
//   POST /DUNVEX/SaveSystem.php   form field "Event" names the operation
//     Event=GetUserID      authID            -> "((Successful))" + user id (made on first request)
//     Event=GetData        authID            -> "((Successful))" + JSON record, or
//                                                "((WebServerError))PlayerNotFound"
//     Event=SyncPlayerData authID, packets   -> "((Successful))" (all packets stored in one transaction)
//   POST /DUNVEX/PromoManager.php
//     Event=ApplyPromo        promoID, gameVersion -> "((Successful))" + {"Money":m,"Gold":g,"Cars":[...]}
//                                or "((WebServerError))" + PromoNotFound | PromoSoldOut |
//                                GameVersionNotSupportingForThisPromo
//     Event=CheckPrivatePromo userID, gameVersion  -> the same reward, or "((WebServerError))" +
//                                PromoNotFoundForPlayer | GameVersionNotSupportingForThisPromo
//   GET  /DUNVEX/DateTime.php    -> {"id":"...","currentDateTime":"2024-05-01T12:34:56Z"} (UTC)
//
// Any other "Event", a malformed or refused form value, or a storage failure gives
// "((WebServerError))Unknown". A body larger than the payload limit gets status 413.
//
// Use in tests: start a real server on loopback with a port the system picks and a temporary file.
//
//   #include "web/Database.h"
//   #include "web/WebServer.h"
//
//   web::Database database(tempDir / "web.db");   // must outlive the server
//   web::WebServer server(database);
//   int port = server.Start();                    // "127.0.0.1", port 0: returns the bound port
//   std::string base = server.BaseUrl();          // "http://127.0.0.1:<port>/DUNVEX"
//   ... point the game's webServerBaseUrl setting at `base`, or post with httplib::Client ...
//   server.Stop();                                // also done by the destructor
//
// Start returns once the server accepts connections and throws std::runtime_error when it cannot
// listen. Requests are served on a pool of threads; the database is safe to share with them.
// Operator data (promotion codes, private promotions) is added through the Database directly.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

namespace httplib {
class Server;
}

namespace web {

class Database;

class WebServer {
public:
    struct Options {
        // Development mode: one line per request (sign-in ids masked, texts cut to 200 characters).
        bool logRequests = false;
        // Largest request body accepted; beyond it the reply has status 413.
        std::size_t maxPayload = 8 * 1024 * 1024;
        // Where log lines go; none: standard error.
        std::function<void(std::string_view line)> log;
    };

    static constexpr const char* BasePath = "/DUNVEX";

    explicit WebServer(Database& database);
    WebServer(Database& database, Options options);
    ~WebServer();
    WebServer(const WebServer&) = delete;
    WebServer& operator=(const WebServer&) = delete;

    // Listens on host:port (port 0: one the system picks) and serves on background threads.
    // Returns the bound port. A server is started once.
    int Start(const std::string& host = "127.0.0.1", int port = 0);

    // Stops serving and waits for the serving thread; safe to call twice.
    void Stop();

    int Port() const { return port_; }
    // "http://<host>:<port>/DUNVEX": what the game's webServerBaseUrl setting takes.
    std::string BaseUrl() const;

private:
    void Route();
    void Log(std::string_view line) const;

    Database& database_;
    Options options_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    std::string host_;
    int port_ = 0;
};

}  // namespace web
