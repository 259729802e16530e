#pragma once
// The "packets" field of a sync (protocol/web/Packets.h): a JSON array of objects, each with the
// texts "field" and "value".
//
//   std::optional<std::vector<web::Database::Packet>> packets = web::PacketList::Read(text);
//
// The text is read once, in time linear in its size, without building a JSON tree. A packet may
// carry members besides the two it needs; they are skipped. Anything else gives none: a text that
// is not JSON, not an array, an element that is not an object, a packet without a "field" or
// "value" text, values nested deeper than MaxDepth, or more than MaxPackets packets.

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "web/Database.h"

namespace web {

class PacketList {
public:
    // A game sends at most one packet for each of the record's synchronised fields.
    static constexpr std::size_t MaxPackets = 64;
    // The array, its packets and what their members hold, counted from 1.
    static constexpr std::size_t MaxDepth = 4;

    static std::optional<std::vector<Database::Packet>> Read(std::string_view text);
};

}  // namespace web
