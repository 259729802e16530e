#pragma once
// The caller's hold on one HTTP request. Destroying it or calling Cancel() drops the callback and
// stops the transfer, so an owner that is gone is never called back. Used on the main thread only.
#include <atomic>
#include <functional>
#include <memory>

#include "engine/http/HttpResult.h"

namespace engine::http {

using HttpCallback = std::function<void(const HttpResult&)>;

namespace detail {
struct HttpRequestState {
    std::atomic<bool> cancelled{false};  // read by the transfer thread
    // Main thread only.
    bool done = false;
    HttpResult result;
    HttpCallback callback;
};
}  // namespace detail

class HttpRequest {
public:
    HttpRequest() = default;
    HttpRequest(HttpRequest&& other) noexcept = default;
    // Cancels the request held before.
    HttpRequest& operator=(HttpRequest&& other) noexcept;
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;
    ~HttpRequest();

    // Drops the callback and stops the transfer; the request never becomes done. Nothing for a
    // request already done.
    void Cancel();

    explicit operator bool() const { return state_ != nullptr; }
    // True from the frame start at which the result was delivered (right before the callback ran).
    bool isDone() const { return state_ && state_->done; }
    bool isCancelled() const { return state_ && state_->cancelled; }
    // The delivered result; an empty one before.
    const HttpResult& result() const;
    // For routines: co_await request; waits until it is done or cancelled.
    bool keepWaiting() const { return state_ && !state_->done && !state_->cancelled; }

private:
    friend class HttpClient;
    explicit HttpRequest(std::shared_ptr<detail::HttpRequestState> state) : state_(std::move(state)) {}
    std::shared_ptr<detail::HttpRequestState> state_;
};

}  // namespace engine::http
