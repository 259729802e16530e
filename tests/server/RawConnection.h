#pragma once
// A plain TCP connection to a test server on 127.0.0.1, for requests no HTTP client would send:
// half-sent heads, trickled bytes, hand-written chunked bodies.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <string_view>

namespace web::testing {

class RawConnection {
public:
    explicit RawConnection(int port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        if (fd_ < 0) return;
        const int on = 1;
        ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) Close();
    }
    ~RawConnection() { Close(); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool Connected() const { return fd_ >= 0; }
    int Descriptor() const { return fd_; }

    // Sends all of it; false once the server has closed the connection.
    bool Send(std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t sent = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (sent <= 0) return false;
            bytes.remove_prefix(static_cast<std::size_t>(sent));
        }
        return true;
    }

    // Whatever arrives until the server closes the connection or `wait` passes without a byte.
    std::string ReceiveUntilClosed(std::chrono::milliseconds wait) {
        std::string received;
        char chunk[16384];
        while (WaitReadable(wait)) {
            const ssize_t got = ::recv(fd_, chunk, sizeof chunk, 0);
            if (got <= 0) {
                closedByServer_ = true;
                break;
            }
            received.append(chunk, static_cast<std::size_t>(got));
        }
        return received;
    }

    // One whole reply (head and a Content-Length body), or what arrived before `wait` passed. Bytes
    // of a following reply are kept for the next call.
    std::string ReceiveReply(std::chrono::milliseconds wait) {
        char chunk[16384];
        const auto deadline = std::chrono::steady_clock::now() + wait;
        while (ReplyLength(pending_) == 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !WaitReadable(left)) break;
            const ssize_t got = ::recv(fd_, chunk, sizeof chunk, 0);
            if (got <= 0) {
                closedByServer_ = true;
                break;
            }
            pending_.append(chunk, static_cast<std::size_t>(got));
        }
        const std::size_t length = ReplyLength(pending_);
        std::string reply = length == 0 ? std::move(pending_) : pending_.substr(0, length);
        pending_ = length == 0 ? std::string() : pending_.substr(length);
        return reply;
    }

    // True once a receive saw the server close the connection (or reset it).
    bool ClosedByServer() const { return closedByServer_; }

    // Waits up to `wait` for the server to close the connection, reading and dropping what comes.
    bool WaitForClose(std::chrono::milliseconds wait) {
        ReceiveUntilClosed(wait);
        return closedByServer_;
    }

    // A form post as a game sends it, to the given page.
    static std::string FormPost(const std::string& body, const std::string& page = "/DUNVEX/SaveSystem.php") {
        return "POST " + page +
               " HTTP/1.1\r\nHost: 127.0.0.1\r\n"
               "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
               std::to_string(body.size()) + "\r\n\r\n" + body;
    }

    static int Status(std::string_view reply) {
        if (reply.rfind("HTTP/1.", 0) != 0 || reply.size() < 12) return 0;
        return std::stoi(std::string(reply.substr(9, 3)));
    }
    static std::string Body(std::string_view reply) {
        const auto end = reply.find("\r\n\r\n");
        return end == std::string_view::npos ? std::string() : std::string(reply.substr(end + 4));
    }

private:
    bool WaitReadable(std::chrono::milliseconds wait) const {
        pollfd entry{fd_, POLLIN, 0};
        return ::poll(&entry, 1, static_cast<int>(wait.count())) > 0;
    }

    // The length of the first whole reply in the bytes, or 0 while it is incomplete.
    static std::size_t ReplyLength(const std::string& received) {
        const auto end = received.find("\r\n\r\n");
        if (end == std::string::npos) return 0;
        std::string head = received.substr(0, end);
        for (auto& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const auto length = head.find("content-length:");
        const std::size_t body = length == std::string::npos ? 0 : std::stoul(head.substr(length + 15));
        return received.size() >= end + 4 + body ? end + 4 + body : 0;
    }

    void Close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

    int fd_ = -1;
    bool closedByServer_ = false;
    std::string pending_;
};

}  // namespace web::testing
