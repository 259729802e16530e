/*
 * Returns the requested number of random bytes from OpenSSL's RAND_bytes, or throws instead of
 * handing out a buffer that was not filled.
 */
#include "engine/crypto/SecureRandom.h"

#include <openssl/rand.h>

#include <limits>

#include "engine/crypto/CryptoError.h"

namespace engine::crypto {

Bytes SecureRandom::Generate(std::size_t count) {
    // RAND_bytes takes its length as an int.
    if (count > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        throw CryptoError("too many random bytes asked for");
    Bytes out(count);
    if (count > 0 && RAND_bytes(out.data(), static_cast<int>(count)) != 1)
        throw CryptoError::FromOpenSsl("no secure random bytes");
    return out;
}

}  // namespace engine::crypto
