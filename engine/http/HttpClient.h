#pragma once
// The HTTP client, on libcurl: GET and URL-encoded form posts with a time-out each and TLS
// verification on. Transfers run on a transfer thread of their own; each result is delivered on the
// main thread at the start of the frame after the transfer ended (through MainThread::Post), to the
// callback and to the request handle.
#include <string>
#include <utility>
#include <vector>

#include "engine/http/HttpRequest.h"
#include "engine/http/HttpResult.h"

namespace engine {
class Runtime;
}

namespace engine::http {

// Form fields, sent in this order.
using FormFields = std::vector<std::pair<std::string, std::string>>;

class HttpClient {
public:
    // Call on the main thread. A time-out of 0 or less means none. The callback may be empty (poll
    // or co_await the handle instead); dropping the handle cancels the request.
    [[nodiscard]] static HttpRequest Get(const std::string& url, double timeOutSeconds,
                                         HttpCallback onDone = {});
    // POST with the body EncodeForm(fields) and the content type application/x-www-form-urlencoded.
    [[nodiscard]] static HttpRequest PostForm(const std::string& url, const FormFields& fields,
                                              double timeOutSeconds, HttpCallback onDone = {});

    // name=value pairs joined by "&", each name and value percent-encoded (RFC 3986: all but
    // letters, digits and "-._~"; UTF-8 bytes one by one).
    static std::string EncodeForm(const FormFields& fields);

    // Blocks until every transfer has ended and its result is queued for the next frame; for tests
    // and shutdown.
    static void WaitIdle();

    // Adds the client to a runtime; its transfers stop and its connections close when the runtime
    // shuts down.
    static void AddTo(Runtime& runtime);

private:
    friend class HttpRequest;
    // Lets the transfer thread see a cancellation at once.
    static void WakeTransfers();
};

}  // namespace engine::http
