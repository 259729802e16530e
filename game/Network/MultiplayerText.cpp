/*
 * Rebuilds the text one whole character at a time, so the cut never splits a UTF-8 sequence.
 */
#include "Network/MultiplayerText.h"

#include "engine/crypto/Utf.h"

namespace MultiplayerText {

std::string Shown(const std::string& text, std::size_t maxCharacters) {
    static constexpr const char* kZeroWidthSpace = "\xE2\x80\x8B";
    std::string out;
    std::size_t characters = 0;
    for (const std::string& character : engine::crypto::Utf::Characters(text)) {
        if (characters++ == maxCharacters) break;
        out += character;
        // The inserted space does not count towards the limit.
        if (character == "<") out += kZeroWidthSpace;
    }
    return out;
}

}  // namespace MultiplayerText
