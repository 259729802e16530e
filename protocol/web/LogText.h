#pragma once
// How the game and the web server show a request in a development log line: ids masked, texts cut.
// Both ends follow the same rule, so a line of either can be read beside the other.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace protocol::web {

// A text of a log line shows at most this many bytes.
inline constexpr std::size_t kMaxLoggedTextLength = 200;

// All but the last four characters replaced by "*"; an id of four characters or fewer is masked
// whole.
std::string MaskId(std::string_view id);

// The text with every occurrence of each id that starts within the part a line shows (the first
// kMaxLoggedTextLength bytes and one more), as it is or as it reads inside a JSON text, masked;
// longer ids first, so an id inside another is never left half shown.
std::string MaskIds(std::string_view text, std::vector<std::string> ids);

// At most kMaxLoggedTextLength bytes (never cutting a UTF-8 character), "..." when cut, with
// control characters escaped so that the text stays on one line.
std::string CutForLog(std::string_view text);

}  // namespace protocol::web
