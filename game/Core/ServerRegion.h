#pragma once
#include <array>

#include "Utilities/EnumTraits.h"

// The multiplayer regions.
class ServerRegion {
public:
    enum class Region : int { Europe = 0, Asia = 1, USA = 2, India = 3, Russia = 4, Japan = 5, None = 100 };
    static constexpr Region DefaultRegion = Region::Europe;
};

template <>
struct EnumTraits<ServerRegion::Region> {
    using E = ServerRegion::Region;
    static constexpr std::array<EnumEntry<E>, 7> entries{{{E::Europe, "Europe"},
                                                          {E::Asia, "Asia"},
                                                          {E::USA, "USA"},
                                                          {E::India, "India"},
                                                          {E::Russia, "Russia"},
                                                          {E::Japan, "Japan"},
                                                          {E::None, "None"}}};
};
