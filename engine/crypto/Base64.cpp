/*
 * Converts bytes to Base64 text and back with OpenSSL's EVP block functions. Both directions check
 * sizes first, since those functions take int lengths, and decoding checks the text before OpenSSL
 * sees it.
 */
#include "engine/crypto/Base64.h"

#include <openssl/evp.h>

#include <limits>

#include "engine/crypto/CryptoError.h"

namespace engine::crypto {
namespace {
bool InAlphabet(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}
}  // namespace

std::string Base64::Encode(ByteView bytes) {
    // The output must fit an int as well: the largest input allowed, 1610612733 bytes, encodes to
    // 2147483644 characters.
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max() / 4 * 3))
        throw CryptoError("Base64 input too large");
    // The extra character takes the terminating NUL that EVP_EncodeBlock writes: 5 bytes need 9
    // here, and the resize leaves 8.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(),
                            static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

Bytes Base64::Decode(std::string_view text) {
    if (text.size() % 4 != 0)
        throw CryptoError("Base64 text length " + std::to_string(text.size()) + " is not a multiple of 4");
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        throw CryptoError("Base64 input too large");
    // Counts two at most, so a third "=" stays in the range checked below and is refused.
    std::size_t padding = 0;
    while (padding < text.size() && padding < 2 && text[text.size() - 1 - padding] == '=') ++padding;
    for (std::size_t i = 0; i + padding < text.size(); ++i)
        if (!InAlphabet(text[i]))
            throw CryptoError("not a Base64 text: character " + std::to_string(i) +
                              " is out of the alphabet");
    // EVP_DecodeBlock decodes "=" as zero bits; the bytes they stand for are cut off afterwards.
    Bytes out(text.size() / 4 * 3);
    int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                            static_cast<int>(text.size()));
    if (n < 0) throw CryptoError::FromOpenSsl("not a Base64 text");
    // "QQ==" decodes to 3 bytes, and its padding of 2 leaves 1.
    out.resize(static_cast<std::size_t>(n) - padding);
    return out;
}

}  // namespace engine::crypto
