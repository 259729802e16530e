/*
 * Enciphers and deciphers whole buffers through OpenSSL's EVP interface. Both directions share one
 * routine, which checks the sizes, sets up a fresh context, then runs update and final; a flag
 * picks the direction. Failures surface as CryptoError.
 */
#include "engine/crypto/Aes128Cbc.h"

#include <openssl/evp.h>

#include <limits>
#include <memory>
#include <string>

#include "engine/crypto/CryptoError.h"

namespace engine::crypto {
namespace {
struct ContextFree {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using Context = std::unique_ptr<EVP_CIPHER_CTX, ContextFree>;

// OpenSSL gets bare pointers to the key and vector, so a short one would be read past its end.
void CheckSizes(ByteView key, ByteView iv) {
    if (key.size() != Aes128Cbc::kKeySize)
        throw CryptoError("AES-128 key must be 16 bytes, got " + std::to_string(key.size()));
    if (iv.size() != Aes128Cbc::kBlockSize)
        throw CryptoError("AES-128-CBC initialisation vector must be 16 bytes, got " +
                          std::to_string(iv.size()));
}

Bytes Run(ByteView input, ByteView key, ByteView iv, bool encrypt) {
    CheckSizes(key, iv);
    // EVP lengths are int; keeping a block in reserve stops written + last from overflowing too.
    if (input.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()) - Aes128Cbc::kBlockSize)
        throw CryptoError("AES-128-CBC input too large");
    const char* what = encrypt ? "AES-128-CBC encryption failed" : "AES-128-CBC decryption failed";
    Context ctx(EVP_CIPHER_CTX_new());
    if (!ctx) throw CryptoError::FromOpenSsl(what);
    // Padding is PKCS#7, OpenSSL's default for block ciphers.
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1)
        throw CryptoError::FromOpenSsl(what);
    // Room for the padding: 20 plain bytes get 36 here, update writes 16, final 16, and the resize
    // leaves 32.
    Bytes out(input.size() + Aes128Cbc::kBlockSize);
    int written = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data(), &written, input.data(), static_cast<int>(input.size())) != 1)
        throw CryptoError::FromOpenSsl(what);
    int last = 0;
    // Enciphering, this writes the padded last block; deciphering, it checks and strips the
    // padding.
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &last) != 1) throw CryptoError::FromOpenSsl(what);
    out.resize(static_cast<std::size_t>(written + last));
    return out;
}
}  // namespace

Bytes Aes128Cbc::Encrypt(ByteView plain, ByteView key, ByteView iv) {
    return Run(plain, key, iv, true);
}

Bytes Aes128Cbc::Decrypt(ByteView enciphered, ByteView key, ByteView iv) {
    return Run(enciphered, key, iv, false);
}

}  // namespace engine::crypto
