#pragma once
// An HTTP/1.1 server on Boost.Beast: event-driven, so a client that sends slowly or idles costs a
// socket and a timer, never a thread.
//
//   web::HttpServer::Limits limits;                 // body size, time to receive a request, idle time
//   web::HttpServer server(limits, [](const web::HttpServer::Request& request) {
//       return web::HttpServer::Reply{200, "text/plain", "hello " + request.path};
//   });
//   int port = server.Start("127.0.0.1", 0);        // port 0: one the system picks
//   server.Stop();                                  // closes every connection at once
//
// Each connection reads one request at a time: its whole request (head and body) must arrive within
// `requestTimeout` of its first byte (of the connection's start for the first request), a kept-alive
// connection may wait `keepAliveTimeout` for the next request, and a reply must be taken within
// `requestTimeout`; past any of these the connection is closed. Requests the server cannot read get a
// plain reply and the connection is closed: 400 (broken request), 413 (body over `maxBody`, also
// when sent in chunks), 431 (head too large). "Expect: 100-continue" is answered. TCP_NODELAY is on
// for every connection, so a kept-alive client's next answer is never held back.
//
// The handler runs on one of the server's threads, so handlers may run at once; an exception out of
// it gives a plain 500 (its text is never sent).

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace web {

class HttpServer {
public:
    struct Limits {
        std::size_t maxBody = 8 * 1024 * 1024;
        std::chrono::milliseconds requestTimeout{10000};
        std::chrono::milliseconds keepAliveTimeout{5000};
        // Serving threads; 0: one per processor, at least 2 and at most 16.
        int threads = 0;
    };

    struct Request {
        std::string method;  // "GET", "POST", ...
        std::string path;    // the target before any "?"
        std::string query;   // the target after the "?", without it
        std::string contentType;
        std::string body;
    };

    struct Reply {
        int status = 200;
        std::string contentType;
        std::string body;
    };

    using Handler = std::function<Reply(const Request&)>;
    // Told of every request the server refused itself (the request as far as it was read, the status).
    using RefusalObserver = std::function<void(const Request&, int status)>;

    HttpServer(Limits limits, Handler handler, RefusalObserver refused = {});
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Listens on host:port (port 0: one the system picks) and serves on background threads; returns
    // the bound port. Throws std::runtime_error when it cannot listen. A server is started once.
    int Start(const std::string& host, int port);
    // Closes the listening socket and every connection and waits for the threads; safe to call twice.
    void Stop();

    static std::string_view StatusText(int status);

    // What the connections share; defined with them.
    struct State;

private:
    std::unique_ptr<State> state_;
};

}  // namespace web
