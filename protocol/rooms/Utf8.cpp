/*
 * Walks a text once, decoding each sequence into its code point to check it and counting as it
 * goes. The first bad byte ends the walk with no count.
 */
#include "protocol/rooms/Utf8.h"

#include <cstdint>

namespace protocol::rooms {

std::optional<std::size_t> Utf8Length(std::string_view text) {
    std::size_t count = 0;
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        const auto lead = static_cast<std::uint8_t>(text[i]);
        std::size_t extra = 0;
        std::uint32_t cp = 0;
        if (lead == 0) return std::nullopt;
        if (lead < 0x80) {
            cp = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            cp = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            cp = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            cp = lead & 0x07;
        } else {
            return std::nullopt;
        }
        // `i < n` holds here, so the subtraction cannot wrap. The test keeps the loop below inside
        // the text.
        if (n - i - 1 < extra) return std::nullopt;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<std::uint8_t>(text[i + k]);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            // Each following byte adds six bits: E2 82 AC gives 0x2, 0x82, then 0x20AC.
            cp = (cp << 6) | (next & 0x3F);
        }
        static constexpr std::uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
        // kSmallest is indexed by the number of following bytes. C0 80 decodes to 0, below the
        // 0x80 that two bytes must reach, so it is refused as overlong.
        if (cp < kSmallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
        i += extra + 1;
        ++count;
    }
    return count;
}

}  // namespace protocol::rooms
