#pragma once
#include <array>
#include <cstddef>

#include "Utilities/EnumTraits.h"
#include "protocol/web/Replies.h"

// The errors of the game's web server, with their fixed numbers and names (protocol/web/Replies.h).
using ErrorType = protocol::web::ErrorType;

template <>
struct EnumTraits<ErrorType> {
    using E = ErrorType;
    static constexpr auto entries = [] {
        std::array<EnumEntry<E>, protocol::web::kErrors.size()> named{};
        for (std::size_t i = 0; i < named.size(); ++i)
            named[i] = {protocol::web::kErrors[i].type, protocol::web::kErrors[i].name};
        return named;
    }();
};
