#pragma once
// UTF-8 and UTF-16 conversions, on ICU. Texts are UTF-8 std::strings; UTF-16 texts are std::u16strings.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine::crypto {

class Utf {
public:
    // Ill-formed UTF-8 sequences become U+FFFD.
    static std::u16string ToUtf16(std::string_view utf8);
    // Unpaired surrogates become U+FFFD.
    static std::string ToUtf8(std::u16string_view utf16);
    static bool IsValidUtf8(std::string_view text);
    // The text's length in UTF-16 code units (what a 16-bit string would count).
    static std::size_t Utf16Length(std::string_view utf8);
    // The text cut into the characters a reader sees (grapheme clusters: a letter with its accents,
    // an emoji with its modifiers), each in well-formed UTF-8; ill-formed sequences become U+FFFD.
    // Empty when the text cannot be cut.
    static std::vector<std::string> Characters(std::string_view utf8);
};

}  // namespace engine::crypto
