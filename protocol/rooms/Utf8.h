#pragma once
// UTF-8 checks of the room protocol's texts.
#include <cstddef>
#include <optional>
#include <string_view>

namespace protocol::rooms {

// The number of code points of a valid UTF-8 text without NUL characters; none for any other text
// (overlong forms, surrogates, values past U+10FFFF, cut sequences).
std::optional<std::size_t> Utf8Length(std::string_view text);

}  // namespace protocol::rooms
