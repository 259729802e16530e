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
    // How the server keeps a field: a plain text, a whole number sent as decimal text, or the JSON
    // text of a list (an array) or of a section (an object), stored as the text it came as.
    enum class Kind { Text, Number, List, Section };

    // The fifteen field names in the order the game's record declares them.
    static const std::vector<std::string>& Names();

    // The kind of a field, or none for a name the game does not sync.
    static std::optional<Kind> KindOf(std::string_view name);

    // A 32-bit decimal text as the game writes it: digits with an optional leading "-", nothing else.
    static std::optional<std::int32_t> ParseNumber(std::string_view text);

    // Why an uploaded packet cannot be stored (an unknown field, a number that is not a 32-bit
    // decimal, a list or section that is not JSON of its shape), or none when it can.
    static std::optional<std::string> WhyRefused(std::string_view name, std::string_view value);
};

}  // namespace web
