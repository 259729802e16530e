#include "web/HttpServer.h"

#include <algorithm>
#include <atomic>
#include <boost/asio/dispatch.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <iostream>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <unordered_set>
#include <utility>
#include <vector>

namespace web {

namespace {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;
using error_code = beast::error_code;

// The request line and headers together; a form's fields travel in the body.
constexpr std::uint32_t kHeadLimit = 16 * 1024;
// After a refusal the rest of the request is read and dropped for a while, so that the client, still
// sending, reads the reply instead of a reset connection.
constexpr std::chrono::milliseconds kLingerTime{2000};
constexpr std::size_t kLingerBytes = 32 * 1024 * 1024;
// When the process is out of file descriptors, accepting waits this long before it tries again.
constexpr auto kAcceptRetry = std::chrono::milliseconds(100);

// The body arrives into buffers that grow with what was received, never with what the client
// announced.
using Body = http::dynamic_body;

using Clock = std::chrono::steady_clock;

class Session;

}  // namespace

struct HttpServer::State {
    Limits limits;
    Handler handler;
    RefusalObserver refused;
    std::unique_ptr<net::io_context> io = std::make_unique<net::io_context>();
    std::optional<tcp::acceptor> acceptor;
    std::optional<net::steady_timer> acceptRetry;
    std::vector<std::thread> threads;

    // Every open connection, so that one timer closes those past their deadline: a deadline moves
    // with each step of a request at the cost of a store, not of a timer's cancellation.
    std::mutex sessionsMutex;
    std::unordered_set<Session*> sessions;
    std::optional<net::steady_timer> sweep;
    Clock::duration sweepEvery{};

    void Accept();
    void Sweep();
    void Refused(const Request& request, int status) const {
        if (!refused) return;
        try {
            refused(request, status);
        } catch (...) {
            // An observer's failure must not take the connection's thread down.
        }
    }
};

namespace {

HttpServer::Reply PlainReply(int status) {
    return {status, "text/plain; charset=utf-8", std::string(HttpServer::StatusText(status))};
}

// One client connection: reads a request, answers it, and waits for the next one while kept alive.
class Session : public std::enable_shared_from_this<Session> {
public:
    Session(tcp::socket socket, HttpServer::State& state) : socket_(std::move(socket)), state_(state) {}

    ~Session() {
        std::lock_guard lock(state_.sessionsMutex);
        state_.sessions.erase(this);
    }

    void Begin() {
        {
            std::lock_guard lock(state_.sessionsMutex);
            state_.sessions.insert(this);
        }
        net::dispatch(socket_.get_executor(), [self = shared_from_this()] { self->ReadRequest(); });
    }

    bool PastDeadline(Clock::time_point now) const { return deadline_.load(std::memory_order_relaxed) < now; }

    // Closes the connection from the sweeping timer's thread: on the connection's own strand.
    void Expire() {
        net::post(socket_.get_executor(), [self = shared_from_this()] { self->Close(); });
    }

private:
    void Due(std::chrono::milliseconds within) {
        deadline_.store(Clock::now() + within, std::memory_order_relaxed);
    }

    // A kept-alive connection waits for its next request: idle until its first bytes arrive (they
    // may be here already), then within the time for a whole request.
    void WaitForRequest() {
        idle_ = true;
        Due(state_.limits.keepAliveTimeout);
        Read();
    }

    void ReadRequest() {
        idle_ = false;
        Due(state_.limits.requestTimeout);
        Read();
    }

    void Read() {
        if (!parser_) {
            parser_.emplace();
            parser_->header_limit(kHeadLimit);
            parser_->body_limit(state_.limits.maxBody);
            continued_ = false;
        }
        http::async_read_some(socket_, buffer_, *parser_,
                              [self = shared_from_this()](error_code ec, std::size_t) { self->OnRead(ec); });
    }

    // Some of a request has arrived: read on until it is whole.
    void OnRead(error_code ec) {
        if (ec) return Refuse(ec);
        if (idle_) {
            idle_ = false;
            Due(state_.limits.requestTimeout);
        }
        if (parser_->is_done()) return OnRequest();
        const auto& head = parser_->get();
        if (parser_->is_header_done() && !continued_ &&
            beast::iequals(head[http::field::expect], "100-continue")) {
            continued_ = true;
            continue_.emplace(http::status::continue_, head.version());
            http::async_write(socket_, *continue_, [self = shared_from_this()](error_code ec, std::size_t) {
                if (ec) return self->Close();
                self->Read();
            });
            return;
        }
        Read();
    }

    void OnRequest() {
        auto message = parser_->release();
        parser_.reset();
        HttpServer::Request request = Head(message);
        request.body = beast::buffers_to_string(message.body().data());
        message.body().clear();
        // The page's own work has no deadline.
        deadline_.store(Clock::time_point::max(), std::memory_order_relaxed);
        HttpServer::Reply reply;
        try {
            reply = state_.handler(request);
        } catch (...) {
            reply = PlainReply(500);
        }
        Send(std::move(reply), message.version(), message.keep_alive());
    }

    static HttpServer::Request Head(const http::request<Body>& message) {
        HttpServer::Request request;
        request.method = std::string(message.method_string());
        const std::string_view target(message.target().data(), message.target().size());
        const auto question = target.find('?');
        request.path = std::string(target.substr(0, question));
        if (question != std::string_view::npos) request.query = std::string(target.substr(question + 1));
        const auto type = message[http::field::content_type];
        request.contentType = std::string(type.data(), type.size());
        return request;
    }

    void Send(HttpServer::Reply reply, unsigned version, bool keepAlive) {
        response_.emplace(static_cast<http::status>(reply.status), version);
        if (!reply.contentType.empty()) response_->set(http::field::content_type, reply.contentType);
        response_->body() = std::move(reply.body);
        response_->keep_alive(keepAlive);
        response_->prepare_payload();
        // A client that does not take its answer is dropped like one that does not send its request.
        Due(state_.limits.requestTimeout);
        http::async_write(socket_, *response_, [self = shared_from_this()](error_code ec, std::size_t) {
            if (ec) return self->Close();
            const bool keep = self->response_->keep_alive();
            self->response_.reset();
            if (keep) return self->WaitForRequest();
            if (self->lingering_) return self->Linger();
            self->Close();
        });
    }

    // A request the server does not read to its end: a plain reply, then the connection closes.
    void Refuse(error_code ec) {
        int status = 0;
        if (ec == http::error::body_limit) {
            status = 413;
        } else if (ec == http::error::header_limit) {
            status = 431;
        } else if (ec.category() == http::make_error_code(http::error::bad_target).category() &&
                   ec != http::error::end_of_stream && ec != http::error::partial_message) {
            status = 400;
        }
        if (status == 0) return Close();  // the client left, ran out of time, or the server is stopping
        HttpServer::Request request;
        unsigned version = 11;
        if (parser_ && parser_->got_some()) {  // as much of the head as was read
            request = Head(parser_->get());
            version = parser_->get().version();
        }
        parser_.reset();
        state_.Refused(request, status);
        lingering_ = true;
        Send(PlainReply(status), version, false);
    }

    void Linger() {
        error_code ignored;
        socket_.shutdown(tcp::socket::shutdown_send, ignored);
        Due(std::min<std::chrono::milliseconds>(kLingerTime, state_.limits.requestTimeout));
        drain_ = std::make_unique<char[]>(kDrainChunk);
        Drain();
    }

    void Drain() {
        socket_.async_read_some(net::buffer(drain_.get(), kDrainChunk),
                                [self = shared_from_this()](error_code ec, std::size_t n) {
                                    self->drained_ += n;
                                    if (ec || self->drained_ > kLingerBytes) return self->Close();
                                    self->Drain();
                                });
    }

    void Close() {
        if (!socket_.is_open()) return;
        error_code ignored;
        socket_.shutdown(tcp::socket::shutdown_both, ignored);
        socket_.close(ignored);
    }

    static constexpr std::size_t kDrainChunk = 16 * 1024;

    tcp::socket socket_;
    HttpServer::State& state_;
    std::atomic<Clock::time_point> deadline_{Clock::time_point::max()};
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<Body>> parser_;
    std::optional<http::response<http::empty_body>> continue_;
    std::optional<http::response<http::string_body>> response_;
    bool idle_ = false;
    bool continued_ = false;
    bool lingering_ = false;
    std::unique_ptr<char[]> drain_;
    std::size_t drained_ = 0;
};

}  // namespace

void HttpServer::State::Accept() {
    acceptor->async_accept(net::make_strand(*io), [this](error_code ec, tcp::socket socket) {
        if (ec == net::error::operation_aborted || !acceptor->is_open()) return;
        if (ec) {
            // Out of descriptors, or a connection that went away before it was taken: try again soon.
            acceptRetry->expires_after(kAcceptRetry);
            acceptRetry->async_wait([this](error_code waited) {
                if (!waited) Accept();
            });
            return;
        }
        error_code ignored;
        socket.set_option(tcp::no_delay(true), ignored);
        std::make_shared<Session>(std::move(socket), *this)->Begin();
        Accept();
    });
}

void HttpServer::State::Sweep() {
    sweep->expires_after(sweepEvery);
    sweep->async_wait([this](error_code ec) {
        if (ec) return;
        std::vector<std::shared_ptr<Session>> expired;
        const auto now = Clock::now();
        {
            std::lock_guard lock(sessionsMutex);
            for (Session* session : sessions) {
                if (!session->PastDeadline(now)) continue;
                if (auto held = session->weak_from_this().lock()) expired.push_back(std::move(held));
            }
        }
        for (const auto& session : expired) session->Expire();
        Sweep();
    });
}

HttpServer::HttpServer(Limits limits, Handler handler, RefusalObserver refused)
    : state_(std::make_unique<State>()) {
    state_->limits = limits;
    state_->handler = std::move(handler);
    state_->refused = std::move(refused);
}

HttpServer::~HttpServer() {
    Stop();
}

int HttpServer::Start(const std::string& host, int port) {
    auto& state = *state_;
    if (state.acceptor || !state.io) throw std::logic_error("an HTTP server is started once");
    error_code ec;
    tcp::resolver resolver(*state.io);
    const auto endpoints = resolver.resolve(host, std::to_string(port), tcp::resolver::passive, ec);
    if (ec || endpoints.empty()) throw std::runtime_error("cannot listen on " + host + ": " + ec.message());

    const auto strand = net::make_strand(*state.io);
    std::string why = "no address";
    for (const auto& entry : endpoints) {
        tcp::acceptor acceptor(strand);
        acceptor.open(entry.endpoint().protocol(), ec);
        if (!ec) acceptor.set_option(tcp::acceptor::reuse_address(true), ec);
        if (!ec) acceptor.bind(entry.endpoint(), ec);
        if (!ec) acceptor.listen(net::socket_base::max_listen_connections, ec);
        if (ec) {
            why = ec.message();
            continue;
        }
        state.acceptor.emplace(std::move(acceptor));
        break;
    }
    if (!state.acceptor)
        throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(port) + ": " + why);
    const int bound = state.acceptor->local_endpoint().port();
    state.acceptRetry.emplace(strand);
    net::dispatch(strand, [&state] { state.Accept(); });
    // Deadlines are kept to within a quarter of the shorter limit (at most 250 ms late).
    const auto shorter = std::min(state.limits.requestTimeout, state.limits.keepAliveTimeout);
    state.sweepEvery = std::clamp<Clock::duration>(shorter / 4, std::chrono::milliseconds(5),
                                                   std::chrono::milliseconds(250));
    state.sweep.emplace(net::make_strand(*state.io));
    state.Sweep();

    int threads = state.limits.threads;
    if (threads <= 0) threads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 2, 16);
    for (int i = 0; i < threads; ++i) {
        state.threads.emplace_back([io = state.io.get()] {
            for (;;) {
                try {
                    io->run();
                    return;
                } catch (const std::exception& failure) {
                    // Only the connection whose step failed is lost; the thread goes on serving.
                    std::cerr << "curbside-web: a connection failed: " << failure.what() << '\n';
                }
            }
        });
    }
    return bound;
}

void HttpServer::Stop() {
    auto& state = *state_;
    if (!state.io) return;
    state.io->stop();
    for (auto& thread : state.threads) thread.join();
    state.threads.clear();
    // Connections still open are closed with the handlers that hold them.
    state.acceptRetry.reset();
    state.sweep.reset();
    state.acceptor.reset();
    state.io.reset();
}

std::string_view HttpServer::StatusText(int status) {
    const auto text = http::obsolete_reason(static_cast<http::status>(status));
    return {text.data(), text.size()};
}

}  // namespace web
