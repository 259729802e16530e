#pragma once
// Byte buffers of the crypto facilities, and their conversion from and to byte strings.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::crypto {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

// The bytes of a string as they are (a UTF-8 text gives its UTF-8 bytes).
inline Bytes BytesOf(std::string_view text) {
    return Bytes(text.begin(), text.end());
}
inline ByteView ViewOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}
// The bytes as a byte string.
inline std::string StringOf(ByteView bytes) {
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace engine::crypto
