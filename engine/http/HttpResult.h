#pragma once
// How one HTTP request ended.
#include <string>

namespace engine::http {

enum class HttpErrorKind {
    None,        // the transfer completed with a status below 400
    TimeOut,     // the request's time-out ran out
    Connection,  // no connection, refused, TLS verification failed, or the transfer broke off
    Http,        // the server answered with a status of 400 or more
};

struct HttpResult {
    bool succeeded = false;
    long status = 0;   // the HTTP status; 0 when no answer came
    std::string body;  // the answer's body (also for an HTTP error status); empty without an answer
    HttpErrorKind errorKind = HttpErrorKind::None;
    std::string errorText;  // empty on success
};

}  // namespace engine::http
