#pragma once
// AES with a 128-bit key in CBC mode with PKCS#7 padding, on OpenSSL.
#include <cstddef>

#include "engine/crypto/Bytes.h"

namespace engine::crypto {

class Aes128Cbc {
public:
    static constexpr std::size_t kKeySize = 16;
    static constexpr std::size_t kBlockSize = 16;

    // n plain bytes give 16 * (n / 16 + 1) enciphered bytes: a full block of padding follows a whole
    // number of blocks. Throws CryptoError when the key or the initialisation vector is not 16 bytes.
    static Bytes Encrypt(ByteView plain, ByteView key, ByteView iv);
    // Throws CryptoError when the key or vector is not 16 bytes, the input is not a whole number of
    // blocks (the empty input included) or the padding does not check out.
    static Bytes Decrypt(ByteView enciphered, ByteView key, ByteView iv);
};

}  // namespace engine::crypto
