/*
 * Turns the JSON setting of regions into a list of token, host and port. Entries are judged one by
 * one: a bad one is noted and skipped while the others are kept, whereas a text that is no JSON
 * object gives an empty list.
 */
#include "protocol/rooms/RegionAddress.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "protocol/rooms/Limits.h"

namespace protocol::rooms {
namespace {
void Note(std::string* problems, const std::string& text) {
    if (!problems) return;
    if (!problems->empty()) *problems += "; ";
    *problems += text;
}
}  // namespace

std::vector<RegionAddress> ParseRegionAddresses(std::string_view jsonText, std::string* problems) {
    std::vector<RegionAddress> regions;
    // With exceptions turned off, broken JSON gives a discarded value, which is no object and so
    // fails the next check.
    const auto json = nlohmann::json::parse(jsonText, nullptr, false);
    if (!json.is_object()) {
        Note(problems, "the region list is not a JSON object");
        return regions;
    }
    for (const auto& [token, value] : json.items()) {
        if (token.empty() || token.size() > kMaxIdBytes || !value.is_string()) {
            Note(problems, "region \"" + token + "\" is not a token with a \"host:port\" text");
            continue;
        }
        const auto& text = value.get_ref<const std::string&>();
        // The last colon splits the text, so a host may hold colons itself: "[::1]:5055" gives
        // "[::1]" and 5055.
        const auto colon = text.rfind(':');
        unsigned port = 0;
        const char* first = text.data() + (colon == std::string::npos ? 0 : colon + 1);
        const char* last = text.data() + text.size();
        const auto parsed = std::from_chars(first, last, port);
        // from_chars must use up the whole rest: "eu:50x" stops at the x and is refused, as are
        // "eu:" and ":5055". A port of 70000 fits `unsigned`, so the range test has to come before
        // the cast to 16 bits.
        if (colon == std::string::npos || colon == 0 || parsed.ec != std::errc{} || parsed.ptr != last ||
            port == 0 || port > 65535) {
            Note(problems, "region \"" + token + "\" has the address \"" + text + "\", not \"host:port\"");
            continue;
        }
        regions.push_back({token, text.substr(0, colon), static_cast<std::uint16_t>(port)});
    }
    return regions;
}

}  // namespace protocol::rooms
