/*
 * Writes requests byte by byte over a raw connection, as an HTTP client would not produce them,
 * and checks the status and body that come back. Refusals must carry the plain status text alone,
 * without the "((WebServerError))" form the pages use. One well-formed chunked request is sent as
 * well, to show that chunking as such is accepted.
 */
#include <chrono>

#include "server/RawConnection.h"
#include "server/TestServer.h"

using namespace std::chrono_literals;
using web::testing::RawConnection;
using web::testing::TestServer;

namespace {

const std::string kPage = "/DUNVEX/SaveSystem.php";

// Cuts the body into chunks, each led by its size in hexadecimal, and ends with the chunk of size
// 0 that closes the body. A 20-byte body with chunkSize 7 goes out as chunks of 7, 7 and 6 bytes.
// A chunkSize of 0 would loop forever.
std::string Chunked(const std::string& body, std::size_t chunkSize) {
    std::string request =
        "POST " + kPage +
        " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
        "Transfer-Encoding: chunked\r\n\r\n";
    char size[32];
    for (std::size_t at = 0; at < body.size(); at += chunkSize) {
        const std::string chunk = body.substr(at, chunkSize);
        std::snprintf(size, sizeof size, "%zx\r\n", chunk.size());
        request += size + chunk + "\r\n";
    }
    return request + "0\r\n\r\n";
}

std::string Multipart() {
    const std::string body =
        "--b0undary\r\nContent-Disposition: form-data; name=\"Event\"\r\n\r\nGetUserID\r\n"
        "--b0undary\r\nContent-Disposition: form-data; "
        "name=\"authID\"\r\n\r\ngoogle-player-0001\r\n--b0undary--\r\n";
    return "POST " + kPage +
           " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: multipart/form-data; boundary=b0undary\r\n"
           "Content-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

struct Case {
    const char* why;
    std::string request;
    int status;
};

}  // namespace

TEST(MalformedRequests, GetAPlainReplyWithoutTheGamesPrefixesOrAnyErrorText) {
    TestServer server;
    const std::string nineMegabytes(9 * 1024 * 1024, 'x');
    // The announced length 9437184 is 9 * 1024 * 1024, and no byte of that body is sent, so the
    // 413 has to come from the head alone. In the broken chunk, "zz" stands where a hexadecimal
    // size belongs.
    const std::vector<Case> cases{
        {"a multipart form", Multipart(), 415},
        {"a chunked body over the payload limit",
         Chunked("Event=GetUserID&packets=" + nineMegabytes, 1024 * 1024), 413},
        {"a body announced over the payload limit",
         "POST " + kPage + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 9437184\r\n\r\n", 413},
        {"a broken chunk",
         "POST " + kPage + " HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", 400},
        {"a request line that is not HTTP", "HELLO THERE\r\n\r\n", 400},
        {"a header without a colon", "POST " + kPage + " HTTP/1.1\r\nHost 127.0.0.1\r\n\r\n", 400},
        {"a head beyond its limit",
         "POST " + kPage + " HTTP/1.1\r\nX-Big: " + std::string(64 * 1024, 'h') + "\r\n\r\n", 431},
        {"a page asked with GET",
         "GET " + kPage + "?Event=GetUserID&authID=g-1 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", 405},
        {"a page that does not exist", "GET /DUNVEX/Admin.php HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", 404},
    };
    for (const auto& c : cases) {
        // A new connection for each case keeps bytes the server left unread from being taken for
        // the start of the next request.
        RawConnection client(server.port);
        ASSERT_TRUE(client.Send(c.request)) << c.why;
        const std::string reply = client.ReceiveReply(10s);
        EXPECT_EQ(RawConnection::Status(reply), c.status) << c.why << ": " << reply.substr(0, 300);
        EXPECT_EQ(RawConnection::Body(reply), web::HttpServer::StatusText(c.status)) << c.why;
    }
    EXPECT_EQ(server.GetData("google-player-0001"), "((WebServerError))PlayerNotFound")
        << "nothing was stored";
}

TEST(MalformedRequests, AChunkedFormWithinTheLimitIsServed) {
    TestServer server;
    RawConnection client(server.port);
    const std::string packets = R"([{"field":"Gold","value":"42"}])";
    // Chunks of 7 bytes split names and values (the first is "Event=S"), so the form can only be
    // read once the chunks are joined.
    ASSERT_TRUE(client.Send(Chunked("Event=SyncPlayerData&authID=google-player-0001&packets=" + packets, 7)));
    EXPECT_EQ(RawConnection::Body(client.ReceiveReply(5s)), "((Successful))");
    EXPECT_EQ(server.Record("google-player-0001")["Gold"], 42);
}
