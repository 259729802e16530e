/*
 * Turns ASCII text into enciphered Base64 and back, with the key and vector fetched from the
 * settings on each call. Encrypt does its work directly, while Decrypt and TryDecrypt share
 * Decipher and differ only in how they report its outcome. Exceptions from the cipher, the decoder
 * or the settings are logged and become a return value, so callers check results instead of
 * catching.
 */
#include "Utilities/EncryptionAndDecryption.h"

#include <exception>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/crypto/Aes128Cbc.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/CryptoError.h"

namespace {
constexpr const char* kKeySetting = "saveCipherKey";
constexpr const char* kIvSetting = "saveCipherIv";

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The Base64 text without blanks, its cut-off "=" padding put back.
std::string Normalised(const std::string& text) {
    std::string out;
    // Three spare characters cover the longest padding added below: 5 characters grow to 8.
    out.reserve(text.size() + 3);
    for (char c : text)
        if (!IsBlank(c)) out += c;
    while (out.size() % 4 != 0) out += '=';
    // As an example, "QUJ DRA" loses its blank, leaving 6 characters, and comes out as "QUJDRA==".
    return out;
}

bool IsAccessRefused(const std::filesystem::filesystem_error& e) {
    return e.code() == std::errc::permission_denied || e.code() == std::errc::operation_not_permitted;
}
}  // namespace

std::string EncryptionAndDecryption::SecurityKey() {
    return engine::Settings::GetString(kKeySetting);
}

std::string EncryptionAndDecryption::SecurityIV() {
    return engine::Settings::GetString(kIvSetting);
}

bool EncryptionAndDecryption::IsIncludingNonASCIICharacter(const std::string& text) {
    // A text's UTF-8 bytes outnumber its UTF-16 units exactly when it holds a byte of 0x80 or more
    // (a character outside ASCII, or bytes that are no UTF-8 at all): no need to convert it.
    for (unsigned char c : text)
        if (c >= 0x80) return true;
    return false;
}

std::optional<std::string> EncryptionAndDecryption::Encrypt(const std::string& plainText) {
    try {
        if (IsIncludingNonASCIICharacter(plainText)) {
            engine::Log::Error("[EncryptionAndDecryption] [Encrypt] Contains non ascii character");
            // Cannot be mistaken for enciphered text: PKCS#7 pads even an empty text to one block
            // of 16 bytes, which is 24 characters in Base64.
            return "-";
        }
        const std::string key = SecurityKey();
        const std::string iv = SecurityIV();
        auto enciphered = engine::crypto::Aes128Cbc::Encrypt(
            engine::crypto::ViewOf(plainText), engine::crypto::ViewOf(key), engine::crypto::ViewOf(iv));
        return engine::crypto::Base64::Encode(enciphered);
    } catch (const engine::crypto::CryptoError& e) {
        engine::Log::Error(
            std::string("[EncryptionAndDecryption] [Encrypt] A Cryptographic error occurred: ") + e.what());
        return std::nullopt;
    } catch (const std::filesystem::filesystem_error& e) {
        // A refused access gives no text, while another file error gives "-" like the general
        // failures. This handler must stand before the one for std::exception, the base class of
        // filesystem_error, or it would never be reached.
        if (IsAccessRefused(e)) {
            engine::Log::Error(std::string("[EncryptionAndDecryption] [Encrypt] A file error occurred: ") +
                               e.what());
            return std::nullopt;
        }
        engine::Log::Error(std::string("[EncryptionAndDecryption] [Encrypt] An error occurred: ") + e.what());
        return "-";
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("[EncryptionAndDecryption] [Encrypt] An error occurred: ") + e.what());
        return "-";
    } catch (...) {
        engine::Log::Error("[EncryptionAndDecryption] [Encrypt] An error occurred: unknown failure");
        return "-";
    }
}

EncryptionAndDecryption::Outcome EncryptionAndDecryption::Decipher(const std::string& encryptedText,
                                                                   std::string& plainText) {
    // Cleared first, so the caller finds an empty string after each outcome but Text. The two
    // arguments must not be the same string, or the input would be wiped here.
    plainText.clear();
    std::string deciphered;
    try {
        const std::string key = SecurityKey();
        const std::string iv = SecurityIV();
        auto bytes = engine::crypto::Base64::Decode(Normalised(encryptedText));
        deciphered = engine::crypto::StringOf(engine::crypto::Aes128Cbc::Decrypt(
            bytes, engine::crypto::ViewOf(key), engine::crypto::ViewOf(iv)));
        // Bytes enciphered under a different key can pass the padding check by chance; the garbage
        // they give mostly holds a byte of 0x80 or more and is refused here.
        if (IsIncludingNonASCIICharacter(deciphered)) {
            engine::Log::Error("[EncryptionAndDecryption] [Decrypt] Contains non ascii character");
            return Outcome::NonAscii;
        }
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("[EncryptionAndDecryption] [Decrypt] [Exception] ") + e.what());
        engine::Log::Info(encryptedText);
        return Outcome::Failed;
    } catch (...) {
        engine::Log::Error("[EncryptionAndDecryption] [Decrypt] [Exception] unknown failure");
        engine::Log::Info(encryptedText);
        return Outcome::Failed;
    }
    // Handed over only after the check, so refused text does not reach the caller.
    plainText = std::move(deciphered);
    return Outcome::Text;
}

std::optional<std::string> EncryptionAndDecryption::Decrypt(const std::string& encryptedText) {
    std::string plain;
    switch (Decipher(encryptedText, plain)) {
        case Outcome::Text:
            return plain;
        case Outcome::NonAscii:
            // A text that really is "-" comes back looking the same; TryDecrypt tells the two
            // apart.
            return "-";
        case Outcome::Failed:
            break;
    }
    return std::nullopt;
}

bool EncryptionAndDecryption::TryDecrypt(const std::string& encryptedText, std::string& plainText) {
    // An empty deciphered text is still a success, so callers go by the result and not by whether
    // plainText is empty.
    return Decipher(encryptedText, plainText) == Outcome::Text;
}
