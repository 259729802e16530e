#pragma once
// The failure of a cryptographic or encoding operation (bad key, bad padding, text that is not Base64).
#include <stdexcept>
#include <string>

namespace engine::crypto {

class CryptoError : public std::runtime_error {
public:
    explicit CryptoError(const std::string& what) : std::runtime_error(what) {}
    // The message followed by OpenSSL's description of its latest error, which it takes off the
    // thread's error queue.
    static CryptoError FromOpenSsl(const std::string& what);
};

}  // namespace engine::crypto
