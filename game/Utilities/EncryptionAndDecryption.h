#pragma once
// The cipher of the save files and the remote-configuration cache: an ASCII text becomes AES-128-CBC
// (PKCS#7) enciphered bytes written as one line of Base64, and back. Keeps no state; safe on any thread.
#include <optional>
#include <string>

class EncryptionAndDecryption {
public:
    // The build's key and initialisation vector, 16 ASCII characters each, from the settings
    // "saveCipherKey" and "saveCipherIv". Their UTF-8 bytes are the AES key and the CBC vector.
    static std::string SecurityKey();
    static std::string SecurityIV();

    // The enciphered Base64 text; "-" when the text holds a non-ASCII character or an unexpected
    // failure occurs; no text after a cryptographic or access failure. Each failure is logged.
    static std::optional<std::string> Encrypt(const std::string& plainText);
    // The deciphered text; "-" when it holds a non-ASCII character; no text when the input cannot be
    // deciphered. Blanks are skipped and cut-off "=" padding is accepted. Each failure is logged.
    static std::optional<std::string> Decrypt(const std::string& encryptedText);
    // Decrypt for callers that must tell a failure from a text: true with the deciphered text, or
    // false (plainText emptied) when Decrypt would give no text or "-" for a non-ASCII refusal. Logs
    // as Decrypt does.
    static bool TryDecrypt(const std::string& encryptedText, std::string& plainText);

    // Whether the text's UTF-8 byte count differs from its length in UTF-16 code units, that is,
    // whether it holds any character outside ASCII. A text that is not valid UTF-8 counts as holding one.
    static bool IsIncludingNonASCIICharacter(const std::string& text);

private:
    enum class Outcome { Text, NonAscii, Failed };
    static Outcome Decipher(const std::string& encryptedText, std::string& plainText);
};
