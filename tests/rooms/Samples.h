/*
 * Builds messages by hand, encodes them with pr::Encode and hands back the packets, those a client
 * sends in one list and those a server sends in the other. The property table and the value list
 * are shared, so a kind of value added there reaches each message that carries them. The structs
 * are filled by position, so the order of the arguments must follow the order of their fields.
 */
#pragma once
// One packet of every room message, filled in every field, for the codec and fuzz tests.
#include <vector>

#include "protocol/rooms/Messages.h"

namespace rooms::testing {
namespace pr = protocol::rooms;

// Property tables are kept short: the fuzz test mutates these packets a million times.
inline pr::Properties SampleProperties() {
    // Holds a string, a number and a property with an empty value, so that a key without a value
    // is encoded too.
    return {{"GameMap", std::string("CITY")}, {"Level", 12}, {"Gone", pr::Value{}}};
}

inline pr::Values SampleValues() {
    // In UTF-8 the é takes two bytes, so the text has 6 characters but 7 bytes, and a length
    // counted in characters would show. 0.25 is exact in binary and comes back unchanged.
    return {0.25f,      3, true, false, std::string("é text"), pr::Float3{-1, 0, 1}, pr::Float4{0, 0, 0, 1},
            pr::Value{}};
}

inline std::vector<pr::Packet> ClientSamples() {
    std::vector<pr::Packet> out;
    // A generic lambda, so one helper takes every message type. Encode's result is dereferenced,
    // so a sample has to be one that can be encoded.
    auto add = [&](const auto& m) { out.push_back(*pr::Encode(m)); };
    add(pr::Hello{pr::kProtocolVersion, "app", "2.0", "Ann", "Ann"});
    add(pr::Ping{12.5});
    add(pr::JoinLobby{});
    add(pr::CreateRoom{
        "Room", 12, true, false, SampleProperties(), {"GameMap", "Level"}, "pw", SampleProperties()});
    add(pr::JoinRoom{"Room", "pw", SampleProperties()});
    add(pr::LeaveRoom{});
    // The optional field is left empty here, as it is in RoomPropertiesChanged below, so the
    // absent case is encoded.
    add(pr::SetRoomProperties{true, std::nullopt, SampleProperties()});
    add(pr::SetPlayerProperties{true, SampleProperties()});
    add(pr::Instantiate{1001, "Cars/Sedan", {1, 2, 3}, {0, 0, 0, 1}, 2});
    add(pr::Rpc{1001, 0, "RPCSendChatMessage", {std::string("{\"message\":\"hi\"}")}});
    add(pr::Stream{1001, SampleValues()});
    return out;
}

inline std::vector<pr::Packet> ServerSamples() {
    std::vector<pr::Packet> out;
    auto add = [&](const auto& m) { out.push_back(*pr::Encode(m)); };
    add(pr::Welcome{pr::kProtocolVersion, 3.25, "eu"});
    add(pr::Refused{32755, "unknown application id"});
    add(pr::Pong{1.0, 2.0});
    add(pr::JoinedLobby{});
    // Two rooms, one with properties and one with an empty table, so an entry is also read right
    // after another.
    add(pr::RoomList{
        true,
        {{"Room", true, true, false, 3, 12, SampleProperties()}, {"Gone", false, true, true, 0, 12, {}}}});
    add(pr::OperationFailed{1, 32766, "A game with this name exists already"});
    // The second player has no properties, which puts an empty table at the very end of the
    // packet.
    add(pr::JoinedRoom{true,
                       "Room",
                       12,
                       true,
                       true,
                       true,
                       SampleProperties(),
                       {"GameMap"},
                       2,
                       1,
                       {{1, "Ann", SampleProperties()}, {2, "Bob", {}}}});
    add(pr::PlayerJoined{{3, "Cid", SampleProperties()}});
    add(pr::PlayerLeft{1, 2});
    add(pr::RoomPropertiesChanged{std::nullopt, false, SampleProperties()});
    add(pr::PlayerPropertiesChanged{2, false, SampleProperties()});
    add(pr::Instantiated{2001, 2, "Cars/Sedan", {1, 2, 3}, {0, 0, 0, 1}, 0, 9.5});
    add(pr::RpcCall{2001, 2, 10.0, "RPCSendChatMessage", {std::string("{}")}});
    add(pr::StreamData{2001, 2, 10.5, SampleValues()});
    add(pr::LeftRoom{});
    return out;
}

}  // namespace rooms::testing
