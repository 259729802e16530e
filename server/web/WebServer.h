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
// "((WebServerError))Unknown". Requests that are not a page's form get a plain reply without the
// game's prefixes: 404 (no such page), 405 (a page asked with another method), 415 (a body that is
// not URL-encoded, such as a multipart form), 400 (a broken request), 413 (a body larger than the
// payload limit, also when sent in chunks), 431 (headers too large).
//
// Clients that send slowly or idle hold no thread: a whole request must arrive within
// `requestTimeout` and a kept-alive connection is closed after `keepAliveTimeout` without a request.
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
// listen. Requests are served on a few threads; the database is safe to share with them. Stop
// closes every connection at once, kept-alive ones included.
// Operator data (promotion codes, private promotions) is added through the Database directly.

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "web/Form.h"
#include "web/HttpServer.h"

namespace web {

class Database;

class WebServer {
public:
    struct Options {
        // Development mode: one line per request (ids masked, texts cut to 200 characters).
        bool logRequests = false;
        // Largest request body accepted; beyond it the reply has status 413.
        std::size_t maxPayload = 8 * 1024 * 1024;
        // Time for a whole request to arrive (and for its reply to be taken); past it the
        // connection is closed.
        std::chrono::milliseconds requestTimeout{10000};
        // Time a kept-alive connection may wait for its next request.
        std::chrono::milliseconds keepAliveTimeout{5000};
        // Serving threads; 0: one per processor, at least 2 and at most 16.
        int threads = 0;
        // Where log lines go; none: standard error.
        std::function<void(std::string_view line)> log;
    };

    explicit WebServer(Database& database);
    WebServer(Database& database, Options options);
    ~WebServer();
    WebServer(const WebServer&) = delete;
    WebServer& operator=(const WebServer&) = delete;

    // Listens on host:port (port 0: one the system picks) and serves on background threads.
    // Returns the bound port. A server is started once.
    int Start(const std::string& host = "127.0.0.1", int port = 0);

    // Stops serving, closes every connection and waits for the serving threads; safe to call twice.
    void Stop();

    int Port() const { return port_; }
    // "http://<host>:<port>/DUNVEX": what the game's webServerBaseUrl setting takes.
    std::string BaseUrl() const;

private:
    struct Outcome;
    using Page = void (WebServer::*)(const Form& form, Outcome& outcome);

    HttpServer::Reply Handle(const HttpServer::Request& request);
    HttpServer::Reply ServeForm(const HttpServer::Request& request, Page page);
    HttpServer::Reply ServeDateTime(const HttpServer::Request& request);
    HttpServer::Reply Plain(const HttpServer::Request& request, int status);
    void SaveSystemPage(const Form& form, Outcome& outcome);
    void PromoManagerPage(const Form& form, Outcome& outcome);
    void Log(std::string_view line) const;

    Database& database_;
    Options options_;
    std::unique_ptr<HttpServer> server_;
    std::string host_;
    int port_ = 0;
};

}  // namespace web
