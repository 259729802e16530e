#pragma once
// The form field "packets" of "SyncPlayerData": a compact JSON array of packets, one for each
// synchronised field (Fields.h) the game uploads, each an object with the key kFieldKey (the
// field's name) followed by kValueKey (its text).
//
//   [{"field":"Gold","value":"120"},{"field":"Cars","value":"[{\"Id\":\"Golf\",...}]"}]
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace protocol::web {

inline constexpr std::string_view kFieldKey = "field";
inline constexpr std::string_view kValueKey = "value";

struct Packet {
    std::string field;
    std::string value;
    bool operator==(const Packet&) const = default;
};

// The packets as a JSON array of {"field": ..., "value": ...}.
nlohmann::ordered_json PacketsJson(const std::vector<Packet>& packets);
// Its compact text, every character outside ASCII written as \uXXXX: what the form carries. Throws
// nlohmann::json::type_error for a text that is not UTF-8.
std::string WritePackets(const std::vector<Packet>& packets);

}  // namespace protocol::web
