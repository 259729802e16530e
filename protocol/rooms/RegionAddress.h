#pragma once
// Where the room service of each region listens. Both ends read the same setting: a JSON object
// from region token to "host:port" ({"eu": "127.0.0.1:5055", ...}).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace protocol::rooms {

struct RegionAddress {
    std::string token;
    std::string host;
    std::uint16_t port = 0;
};

// The regions in token order; entries that do not read are left out and named in `problems`.
std::vector<RegionAddress> ParseRegionAddresses(std::string_view jsonText, std::string* problems = nullptr);

}  // namespace protocol::rooms
