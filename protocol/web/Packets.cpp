/*
 * Turns packets into a JSON array and that array into one line of text; ordered_json keeps the
 * keys in the order of insertion, field before value.
 */
#include "protocol/web/Packets.h"

namespace protocol::web {

nlohmann::ordered_json PacketsJson(const std::vector<Packet>& packets) {
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const auto& packet : packets) {
        nlohmann::ordered_json item = nlohmann::ordered_json::object();
        item[std::string(kFieldKey)] = packet.field;
        item[std::string(kValueKey)] = packet.value;
        array.push_back(std::move(item));
    }
    return array;
}

std::string WritePackets(const std::vector<Packet>& packets) {
    // An indent of -1 adds no line breaks or spaces; no packets give "[]".
    return PacketsJson(packets).dump(-1, ' ', true);
}

}  // namespace protocol::web
