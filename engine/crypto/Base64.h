#pragma once
// Standard Base64 (RFC 4648 alphabet, "=" padding) on one line, on OpenSSL.
#include <string>
#include <string_view>

#include "engine/crypto/Bytes.h"

namespace engine::crypto {

class Base64 {
public:
    // One line, no line breaks, padded with "=" to a multiple of 4 characters.
    static std::string Encode(ByteView bytes);
    // Strict: the length must be a multiple of 4, every character in the alphabet, and "=" only as
    // the last one or two characters. White space is not skipped. Throws CryptoError otherwise.
    static Bytes Decode(std::string_view text);
};

}  // namespace engine::crypto
