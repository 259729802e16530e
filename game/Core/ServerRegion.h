#pragma once
#include <array>
#include <string>

#include "Utilities/EnumTraits.h"

// The multiplayer regions and the tokens the realtime service knows them by.
class ServerRegion {
public:
    enum class Region : int { Europe = 0, Asia = 1, USA = 2, India = 3, Russia = 4, Japan = 5, None = 100 };
    static constexpr Region DefaultRegion = Region::Europe;

    // The region's token; every value outside Europe to Japan gives the default region's, "eu".
    static std::string GetRegionToken(Region region);
    // The region of a token, compared exactly; None for any other text.
    static Region GetRegionByToken(const std::string& token);
    // The token of a region named by its enumeration name (ignoring case); Europe's when the name
    // reads as no region.
    static std::string GetRegionToken(const std::string& regionName);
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
