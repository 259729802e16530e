/*
 * Exercises HttpClient over real loopback sockets. A transfer runs beside the main thread;
 * WaitIdle waits until it is over, and the next world frame hands the result to the request, its
 * callback or a waiting routine. Most tests therefore start a request, wait, step the world and
 * then look. LocalServer gives ordinary, failing and held-back answers, while the two raw-socket
 * helpers provide a refused connection and a connection left open after its reply.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/http/HttpClient.h"
#include "engine/testing/TestWorld.h"

using engine::http::FormFields;
using engine::http::HttpClient;
using engine::http::HttpErrorKind;
using engine::http::HttpRequest;
using engine::http::HttpResult;

namespace {
// A local server on a port the system chooses. "/slow" answers only once released.
class LocalServer {
public:
    LocalServer() {
        // Handlers run on the server's threads while the test runs on its own, so what they record
        // is written under mutex_.
        server_.Post("/form", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            body = req.body;
            contentType = req.get_header_value("Content-Type");
            // A missing field is stored as nullopt and a field sent without a value as "", so the
            // two can be told apart.
            for (const char* name : {"Event", "authID", "packets", "name", "empty"})
                params[name] = req.has_param(name) ? std::optional(req.get_param_value(name)) : std::nullopt;
            res.set_content("((Successful))", "text/plain");
        });
        server_.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello world", "text/plain");
        });
        server_.Get("/broken", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("((WebServerError))PromoSoldOut", "text/plain");
        });
        server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex_);
            // The flag stays set, so a test that begins waiting after the request has arrived does
            // not miss it.
            slowArrived_ = true;
            arrived_.notify_all();
            // The wait gives up mutex_ while it sleeps, which lets Release take it. Because
            // release_ is never reset, a request that comes after the release is answered at once.
            released_.wait(lock, [this] { return release_; });
            res.set_content("late", "text/plain");
        });
        // One request per connection, so that stopping does not wait for idle kept-alive connections.
        server_.set_keep_alive_max_count(1);
        // Binding here, before the thread starts, makes the port known by the time the constructor
        // returns.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // Stopping a server whose loop has not started yet would not stop it.
        while (!server_.is_running()) std::this_thread::yield();
    }
    ~LocalServer() {
        // A handler still held in "/slow" would keep the server thread from finishing, and the
        // join below would hang. The time-out test relies on this, as it never releases the
        // handler itself.
        Release();
        server_.stop();
        thread_.join();
    }
    void Release() {
        {
            // The inner scope drops the lock before the notification, so a woken handler can take
            // it straight away.
            std::lock_guard lock(mutex_);
            release_ = true;
        }
        released_.notify_all();
    }
    // Blocks until a request to "/slow" is being served: its transfer is under way.
    void WaitForSlowRequest() {
        std::unique_lock lock(mutex_);
        arrived_.wait(lock, [this] { return slowArrived_; });
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    // Public because tests lock it to read the fields below; it also guards both flags of the
    // "/slow" exchange.
    std::mutex mutex_;
    std::string body, contentType;
    std::map<std::string, std::optional<std::string>> params;

private:
    httplib::Server server_;
    std::thread thread_;
    std::condition_variable released_, arrived_;
    bool release_ = false, slowArrived_ = false;
    int port_ = 0;
};

// A port with a socket bound to it but nobody listening: a connection there is refused.
class RefusingPort {
public:
    // The port in the zeroed address is 0, which asks the system for a free one; getsockname then
    // reads back which it chose.
    RefusingPort() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port = ntohs(addr.sin_port);
    }
    // The socket stays open for the object's whole life, so no other program is given the port
    // during the test.
    ~RefusingPort() { ::close(fd_); }
    int port = 0;

private:
    int fd_ = -1;
};

// Answers one request on a connection it then keeps open, as an HTTP/1.1 server does, and sees
// whether the client closes it.
class KeepAliveServer {
public:
    // The socket listens before the thread starts, so a client may connect as soon as the
    // constructor returns; the connection queues until Serve accepts it.
    KeepAliveServer() {
        listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(listen_, 1);
        socklen_t len = sizeof addr;
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~KeepAliveServer() {
        // Serve waits in accept without a time limit, so a test has to connect once or this join
        // does not return. The check skips a thread that ClientClosed has already joined.
        if (thread_.joinable()) thread_.join();
        ::close(listen_);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    // Waits (at most half a minute) for the client to close the connection.
    bool ClientClosed() {
        // Joining makes the write to closed_ in Serve visible here, so the flag needs no lock.
        if (thread_.joinable()) thread_.join();
        return closed_;
    }

private:
    void Serve() {
        int connection = ::accept(listen_, nullptr, nullptr);
        if (connection < 0) return;
        std::string request;
        char buffer[4096];
        // A request may arrive in several pieces, so reading goes on until the blank line that
        // ends the headers. A body is not waited for, which suits a GET.
        while (request.find("\r\n\r\n") == std::string::npos) {
            ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            request.append(buffer, static_cast<size_t>(n));
        }
        // The Content-Length tells the client where the reply ends, so the connection can stay
        // open after it.
        const std::string reply = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";
        ::send(connection, reply.data(), reply.size(), 0);
        pollfd watch{connection, POLLIN, 0};
        // A readable socket that yields 0 bytes means the peer has closed its side. Further data,
        // an error or 30000 ms of silence leaves the flag false.
        closed_ = ::poll(&watch, 1, 30000) == 1 && ::recv(connection, buffer, sizeof buffer, 0) == 0;
        ::close(connection);
    }
    int listen_ = -1;
    int port_ = 0;
    bool closed_ = false;
    std::thread thread_;
};

// Members are destroyed in reverse order, so the server stops, releasing any held request, before
// the world goes.
struct Http : ::testing::Test {
    engine::testing::TestWorld world;
    LocalServer server;

    // Waits for the transfer thread, then runs the frame that delivers.
    void DeliverResults() {
        HttpClient::WaitIdle();
        world.Step();
    }
};

class Caller : public engine::Component {
public:
    // Shared so that a test can still read the count after the component is destroyed.
    std::shared_ptr<int> calls = std::make_shared<int>(0);
    HttpRequest request;
    void Ask(const std::string& url) {
        // The callback captures this, so it must not run once the component is gone.
        request = HttpClient::Get(url, 5, [this](const HttpResult&) { ++*calls; });
    }
};

class Waiter : public engine::Component {
public:
    std::optional<std::string> body;
    // The URL is taken by value because the coroutine keeps its own copy across the suspension; a
    // reference to the caller's temporary would dangle.
    engine::Routine Fetch(std::string url) {
        auto request = HttpClient::Get(url, 5);
        co_await request;
        body = request.result().body;
    }
};
}  // namespace

TEST_F(Http, FormPostSendsTheFieldsInOrderUrlEncoded) {
    // The second value holds the characters that have a meaning in a form body: space, "&", "="
    // and "+". The name literal is split before its "a" because a hex escape would take that
    // letter as another digit.
    FormFields fields = {{"Event", "SyncPlayerData"},
                         {"authID", "a b&c=d+e"},
                         {"packets", "[{\"field\":\"Cash\",\"value\":\"10\"}]"},
                         {"name",
                          "\xC3\x87"
                          "a\xC4\x9Fr\xC4\xB1 \xE6\x97\xA5\xE6\x9C\xAC"},
                         {"empty", ""}};
    std::optional<HttpResult> result;
    auto request =
        HttpClient::PostForm(server.Url("/form"), fields, 5, [&](const HttpResult& r) { result = r; });
    DeliverResults();

    ASSERT_TRUE(result);
    EXPECT_TRUE(result->succeeded) << result->errorText;
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(result->body, "((Successful))");
    // The handler filled these fields on a server thread.
    std::lock_guard lock(server.mutex_);
    // The raw body pins the field order and the escapes: a space becomes %20, not "+", and a real
    // "+" becomes %2B.
    EXPECT_EQ(server.body,
              "Event=SyncPlayerData&authID=a%20b%26c%3Dd%2Be"
              "&packets=%5B%7B%22field%22%3A%22Cash%22%2C%22value%22%3A%2210%22%7D%5D"
              "&name=%C3%87a%C4%9Fr%C4%B1%20%E6%97%A5%E6%9C%AC&empty=");
    EXPECT_EQ(server.contentType, "application/x-www-form-urlencoded");
    // Compares the values as the server decoded them; a lost "empty" field would be nullopt and
    // differ from "".
    for (const auto& [name, value] : fields) EXPECT_EQ(server.params[name], value) << name;
}

TEST_F(Http, GetDeliversStatusAndBody) {
    auto request = HttpClient::Get(server.Url("/hello"), 5);
    DeliverResults();
    ASSERT_TRUE(request.isDone());
    EXPECT_TRUE(request.result().succeeded);
    EXPECT_EQ(request.result().status, 200);
    EXPECT_EQ(request.result().body, "hello world");
    EXPECT_EQ(request.result().errorKind, HttpErrorKind::None);
    EXPECT_EQ(request.result().errorText, "");
}

TEST_F(Http, AnErrorStatusIsAnHttpErrorThatKeepsTheBody) {
    auto request = HttpClient::Get(server.Url("/broken"), 5);
    DeliverResults();
    ASSERT_TRUE(request.isDone());
    EXPECT_FALSE(request.result().succeeded);
    EXPECT_EQ(request.result().status, 500);
    EXPECT_EQ(request.result().errorKind, HttpErrorKind::Http);
    EXPECT_FALSE(request.result().errorText.empty());
    EXPECT_EQ(request.result().body, "((WebServerError))PromoSoldOut");
}

TEST_F(Http, ASlowServerRunsIntoTheTimeOut) {
    // Nothing releases the handler during this test, so the 0.3 seconds run out first.
    auto request = HttpClient::Get(server.Url("/slow"), 0.3);
    DeliverResults();
    ASSERT_TRUE(request.isDone());
    EXPECT_FALSE(request.result().succeeded);
    EXPECT_EQ(request.result().errorKind, HttpErrorKind::TimeOut);
    // No response came, so there is no status to report; an HTTP error such as the 500 above keeps
    // its own.
    EXPECT_EQ(request.result().status, 0);
    EXPECT_FALSE(request.result().errorText.empty());
    EXPECT_EQ(request.result().body, "");
}

TEST_F(Http, ARefusedConnectionIsAConnectionError) {
    // Has to outlive the transfer, since closing the socket would free the port for others.
    RefusingPort refusing;
    auto request = HttpClient::PostForm("http://127.0.0.1:" + std::to_string(refusing.port) + "/form",
                                        {{"Event", "GetData"}}, 5);
    DeliverResults();
    ASSERT_TRUE(request.isDone());
    EXPECT_FALSE(request.result().succeeded);
    EXPECT_EQ(request.result().errorKind, HttpErrorKind::Connection);
    EXPECT_EQ(request.result().status, 0);
    EXPECT_FALSE(request.result().errorText.empty());
}

TEST_F(Http, OnlyWebProtocolsAreFetched) {
    // The refusal arrives like any other result, after a wait and a frame, and the empty body
    // shows that no file was read.
    auto request = HttpClient::Get("file:///etc/hostname", 5);
    DeliverResults();
    ASSERT_TRUE(request.isDone());
    EXPECT_FALSE(request.result().succeeded);
    EXPECT_EQ(request.result().errorKind, HttpErrorKind::Connection);
    EXPECT_EQ(request.result().body, "");
}

TEST_F(Http, TheCallbackRunsOnTheMainThreadOnlyWhenTheLoopRunsAFrame) {
    int calls = 0;
    std::thread::id calledOn;
    auto request = HttpClient::Get(server.Url("/hello"), 5, [&](const HttpResult&) {
        ++calls;
        calledOn = std::this_thread::get_id();
    });
    HttpClient::WaitIdle();  // the transfer is over, its result waits for the next frame
    EXPECT_EQ(calls, 0);
    // The request itself also turns done in the frame, not at the moment the transfer ends.
    EXPECT_FALSE(request.isDone());
    world.Step();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(request.isDone());
    EXPECT_EQ(calledOn, std::this_thread::get_id());
    // Further frames must not deliver the same result again.
    world.RunFor(0.5f);
    EXPECT_EQ(calls, 1);
}

TEST_F(Http, ACancelledRequestGetsNoCallback) {
    int calls = 0;
    auto request = HttpClient::Get(server.Url("/slow"), 5, [&](const HttpResult&) { ++calls; });
    // Makes sure the cancel hits a transfer under way rather than one that has not reached the
    // server.
    server.WaitForSlowRequest();
    world.Step();
    request.Cancel();
    // Lets the server answer after the cancel. Without this the count could stay 0 simply because
    // no answer came.
    server.Release();
    HttpClient::WaitIdle();
    world.RunFor(0.5f);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(request.isCancelled());
    EXPECT_FALSE(request.isDone());
}

TEST_F(Http, ADestroyedCallerGetsNoCallback) {
    auto& caller = world.scene().CreateObject("Caller").AddComponent<Caller>();
    // Copied now, because the component and its own pointer are gone by the time of the check.
    std::shared_ptr<int> calls = caller.calls;
    caller.Ask(server.Url("/slow"));
    server.WaitForSlowRequest();
    engine::Destroy(caller.gameObject());
    world.Step();  // the object goes at the end of this frame, and its request with it
    server.Release();
    HttpClient::WaitIdle();
    world.RunFor(0.5f);
    EXPECT_EQ(*calls, 0);
}

TEST_F(Http, ARoutineCanWaitForARequest) {
    auto& waiter = world.scene().CreateObject("Waiter").AddComponent<Waiter>();
    waiter.StartRoutine(waiter.Fetch(server.Url("/hello")));
    // One frame has to be enough: the step that delivers the result also resumes the routine.
    DeliverResults();
    EXPECT_EQ(waiter.body, "hello world");
}

// Uses no fixture, because the world has to end inside the test while the server lives on to watch
// the connection.
TEST(HttpConnections, AKeptAliveConnectionClosesWhenItsRuntimeGoesAway) {
    KeepAliveServer server;
    {
        engine::testing::TestWorld world;
        std::optional<std::string> body;
        auto request = HttpClient::Get(server.Url(), 5, [&](const HttpResult& r) { body = r.body; });
        HttpClient::WaitIdle();
        world.Step();
        // Proves that the exchange was complete, so the connection is idle when the world is
        // destroyed.
        ASSERT_EQ(body, "ok");
    }
    EXPECT_TRUE(server.ClientClosed());
}
