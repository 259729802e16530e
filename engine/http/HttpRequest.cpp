/*
 * Cancels a request when its handle is destroyed, assigned over or told to, by marking the state
 * it shares with the transfer thread.
 */
#include "engine/http/HttpRequest.h"

#include "engine/http/HttpClient.h"

namespace engine::http {

HttpRequest& HttpRequest::operator=(HttpRequest&& other) noexcept {
    if (this != &other) {
        Cancel();
        state_ = std::move(other.state_);
    }
    return *this;
}

HttpRequest::~HttpRequest() {
    Cancel();
}

void HttpRequest::Cancel() {
    if (!state_ || state_->done || state_->cancelled) return;
    state_->cancelled = true;
    // Frees what the callback captured now, not when the transfer thread lets go of the state.
    state_->callback = nullptr;
    HttpClient::WakeTransfers();
}

const HttpResult& HttpRequest::result() const {
    static const HttpResult kNone;
    return state_ ? state_->result : kNone;
}

}  // namespace engine::http
