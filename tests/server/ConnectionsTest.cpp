/*
 * Checks how the web server treats a connection that stays open between requests, by speaking HTTP
 * over a raw socket. The tests use one connection for several requests, so they see reply order,
 * reuse and closing, which a client library would hide. The server runs in the same process, which
 * lets ServerEndOf find its socket among this process's descriptors and read its options.
 */
#include <dirent.h>

#include <chrono>

#include "server/RawConnection.h"
#include "server/TestServer.h"

using namespace std::chrono_literals;
using web::testing::RawConnection;
using web::testing::TestServer;

namespace {

int PortOf(const sockaddr_in& address) {
    return ntohs(address.sin_port);
}

// The server's end of a loopback connection: the socket of this process whose local port is the
// server's and whose peer is the client's end. -1 when there is none.
int ServerEndOf(int serverPort, int clientFd) {
    // With a client on port 40000 and a server on 8080, the wanted socket has local port 8080 and
    // peer port 40000. The client's port is asked for here, since the system chose it.
    sockaddr_in client{};
    socklen_t size = sizeof client;
    if (::getsockname(clientFd, reinterpret_cast<sockaddr*>(&client), &size) != 0) return -1;
    DIR* folder = ::opendir("/proc/self/fd");
    if (!folder) return -1;
    int found = -1;
    while (dirent* entry = ::readdir(folder)) {
        const int fd = std::atoi(entry->d_name);
        // The entries "." and ".." become 0 in atoi, so this test drops them along with the
        // standard streams.
        if (fd <= 2 || fd == clientFd) continue;
        sockaddr_in local{};
        sockaddr_in peer{};
        socklen_t localSize = sizeof local;
        socklen_t peerSize = sizeof peer;
        // Fails for descriptors that aren't sockets, such as open files, and so passes over them.
        if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localSize) != 0 ||
            local.sin_family != AF_INET)
            continue;
        // The listening socket has the server's port too, but no peer, so it drops out here.
        if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerSize) != 0) continue;
        if (PortOf(local) == serverPort && PortOf(peer) == PortOf(client)) found = fd;
    }
    ::closedir(folder);
    // The folder is read to its end before returning, so it is closed on this path whether or not
    // a match was found.
    return found;
}

}  // namespace

TEST(Connections, AKeptAliveConnectionAnswersEveryRequestAtOnce) {
    TestServer server;
    RawConnection client(server.port);
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(client.Send(RawConnection::FormPost("Event=GetUserID&authID=google-player-0001")));
        const std::string reply = client.ReceiveReply(5s);
        ASSERT_EQ(RawConnection::Status(reply), 200) << i;
        EXPECT_EQ(RawConnection::Body(reply).rfind("((Successful))", 0), 0u);
    }
    // Two requests sent together get both their answers, in order.
    ASSERT_TRUE(client.Send(RawConnection::FormPost("Event=GetData&authID=google-player-0001") +
                            RawConnection::FormPost("Event=Nothing&authID=google-player-0001")));
    // The two requests have different answers, so replies in the wrong order would show.
    EXPECT_EQ(RawConnection::Body(client.ReceiveReply(5s)), "((WebServerError))PlayerNotFound");
    EXPECT_EQ(RawConnection::Body(client.ReceiveReply(5s)), "((WebServerError))Unknown");
    EXPECT_FALSE(client.ClosedByServer());

    // Nagle's algorithm is off on the server's end, so no answer waits for the last one's
    // acknowledgement.
    const int serverEnd = ServerEndOf(server.port, client.Descriptor());
    // An ASSERT, because the option can't be read from descriptor -1.
    ASSERT_GE(serverEnd, 0);
    int noDelay = 0;
    socklen_t size = sizeof noDelay;
    ASSERT_EQ(::getsockopt(serverEnd, IPPROTO_TCP, TCP_NODELAY, &noDelay, &size), 0);
    EXPECT_NE(noDelay, 0);
}

TEST(Connections, StoppingTheServerClosesKeptAliveConnectionsAtOnce) {
    TestServer server;
    RawConnection client(server.port);
    ASSERT_TRUE(client.Send(RawConnection::FormPost("Event=GetUserID&authID=google-player-0001")));
    // Taking the whole reply first leaves the connection accepted and idle, which is the state the
    // test is about.
    ASSERT_EQ(RawConnection::Status(client.ReceiveReply(5s)), 200);

    const auto start = std::chrono::steady_clock::now();
    server.server->Stop();
    // Only the time spent in Stop is measured; 2 seconds leave room for a slow machine but not for
    // waiting until an idle connection times out.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s) << "the idle connection is not waited out";
    EXPECT_TRUE(client.WaitForClose(1s));
}
