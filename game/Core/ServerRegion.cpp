/*
 * Translates between regions, their names and their tokens, with a region's number as its position
 * in the token table.
 */
#include "Core/ServerRegion.h"

#include <stdexcept>

#include "Utilities/Extensions.h"

namespace {
// The order must follow Region: India is 3, and the entry at 3 is "in".
constexpr std::array<const char*, 6> kTokens{"eu", "asia", "us", "in", "ru", "jp"};
}

std::string ServerRegion::GetRegionToken(Region region) {
    const int value = static_cast<int>(region);
    // None is 100, past the six tokens, so it becomes 0 and gives "eu".
    const int index =
        value >= 0 && value < static_cast<int>(kTokens.size()) ? value : static_cast<int>(DefaultRegion);
    return kTokens[static_cast<std::size_t>(index)];
}

ServerRegion::Region ServerRegion::GetRegionByToken(const std::string& token) {
    for (std::size_t i = 0; i < kTokens.size(); ++i)
        if (token == kTokens[i]) return static_cast<Region>(i);
    return Region::None;
}

std::string ServerRegion::GetRegionToken(const std::string& regionName) {
    Region region = Region::Europe;
    try {
        region = Extensions::ParseEnum<Region>(regionName);
    } catch (const std::invalid_argument&) {
        region = Region::Europe;
    }
    return GetRegionToken(region);
}
