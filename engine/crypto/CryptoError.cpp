/*
 * Turns an error queued by OpenSSL into an exception.
 */
#include "engine/crypto/CryptoError.h"

#include <openssl/err.h>

namespace engine::crypto {

CryptoError CryptoError::FromOpenSsl(const std::string& what) {
    unsigned long code = ERR_get_error();
    std::string text = what;
    if (code != 0) {
        char buffer[256];
        ERR_error_string_n(code, buffer, sizeof buffer);
        text += ": ";
        text += buffer;
    }
    // Empties the queue, so that a later failure does not report a leftover error.
    ERR_clear_error();
    return CryptoError(text);
}

}  // namespace engine::crypto
