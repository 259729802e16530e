#pragma once
// Random bytes from the operating system's cryptographically secure source, through OpenSSL.
#include <cstddef>

#include "engine/crypto/Bytes.h"

namespace engine::crypto {

class SecureRandom {
public:
    // Throws CryptoError when the source cannot deliver.
    static Bytes Generate(std::size_t count);
};

}  // namespace engine::crypto
