#pragma once
#include <cstddef>
#include <string>

// What another player sends is shown as plain text: cut to a number of characters and with every
// rich-text tag broken up, so that a name or a line cannot colour, resize or hide what is around it.
namespace MultiplayerText {

inline constexpr std::size_t kMaxNameCharacters = 32;
inline constexpr std::size_t kMaxMessageCharacters = 200;

// The first `maxCharacters` characters (as a reader counts them; ill-formed UTF-8 becomes U+FFFD),
// with a zero-width space after every '<' so that no tag reads.
std::string Shown(const std::string& text, std::size_t maxCharacters);

}  // namespace MultiplayerText
