#pragma once
// What the server accepts of an uploaded field (the fields and their kinds: protocol/web/Fields.h).

#include <optional>
#include <string>
#include <string_view>

namespace web {

class PlayerFields {
public:
    // Why an uploaded packet cannot be stored (an unknown field, a number that is not a 32-bit
    // decimal, a list or section that is not JSON of its shape), or none when it can.
    static std::optional<std::string> WhyRefused(std::string_view name, std::string_view value);
};

}  // namespace web
