#pragma once
// The fields of a player record that the game uploads one by one and fetches back whole.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace web {

class PlayerFields {
public:
    // How the server keeps a field: a plain text, a whole number sent as decimal text, or a JSON
    // text of a list or section that the server stores without reading it.
    enum class Kind { Text, Number, Json };

    // The fifteen field names in the order the game's record declares them.
    static const std::vector<std::string>& Names();

    // The kind of a field, or none for a name the game does not sync.
    static std::optional<Kind> KindOf(std::string_view name);

    // A 32-bit decimal text as the game writes it: digits with an optional leading "-", nothing else.
    static std::optional<std::int32_t> ParseNumber(std::string_view text);
};

}  // namespace web
