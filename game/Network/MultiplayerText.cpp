#include "Network/MultiplayerText.h"

namespace MultiplayerText {

std::string Shown(const std::string& text, std::size_t maxCharacters) {
    static constexpr const char* kZeroWidthSpace = "\xE2\x80\x8B";
    std::string out;
    out.reserve(text.size() + 8);
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = lead < 0x80           ? 1
                             : (lead >> 5) == 0x6  ? 2
                             : (lead >> 4) == 0xE  ? 3
                             : (lead >> 3) == 0x1E ? 4
                                                   : 1;
        if (i + length > text.size()) length = text.size() - i;
        if (characters == maxCharacters) break;
        out.append(text, i, length);
        if (text[i] == '<') out += kZeroWidthSpace;
        i += length;
        ++characters;
    }
    return out;
}

}  // namespace MultiplayerText
