#pragma once
// The bounds of the room protocol. Both ends refuse to write past them and drop packets that do.
#include <cstddef>
#include <cstdint>

namespace protocol::rooms {

inline constexpr std::uint16_t kProtocolVersion = 1;

// ENet channels: requests, answers, calls and properties are reliable; streams are not.
inline constexpr std::uint8_t kReliableChannel = 0;
inline constexpr std::uint8_t kStreamChannel = 1;
inline constexpr std::size_t kChannelCount = 2;

// The largest packet either end accepts: a room's answer carries the properties of all its players.
inline constexpr std::size_t kMaxPacketBytes = 512 * 1024;
// The largest packet a client may send.
inline constexpr std::size_t kMaxClientPacketBytes = 128 * 1024;

// Identity and room texts. Characters are Unicode code points of valid UTF-8.
inline constexpr std::size_t kMaxIdBytes = 64;             // application id, game version, region token
inline constexpr std::size_t kMaxNickNameBytes = 256;      // nickname and user id
inline constexpr std::size_t kMaxRoomNameCharacters = 32;  // checked by the server
inline constexpr std::size_t kMaxRoomNameBytes = kMaxRoomNameCharacters * 4;
inline constexpr std::size_t kMaxPasswordBytes = 256;
inline constexpr std::size_t kMaxMessageBytes = 1024;  // the human-readable text of a refusal

// Rooms.
inline constexpr int kMaxPlayersPerRoom = 12;

// Properties: a table of at most kMaxProperties keys; a text value at most kMaxTextBytes.
inline constexpr std::size_t kMaxProperties = 32;
inline constexpr std::size_t kMaxPropertyKeyBytes = 64;
inline constexpr std::size_t kMaxTextBytes = 32 * 1024;
// What one player's or one room's properties may hold in all (keys and encoded values), and what
// the lobby-visible part of a room's may hold.
inline constexpr std::size_t kMaxPropertiesBytes = 32 * 1024;
inline constexpr std::size_t kMaxLobbyPropertiesBytes = 1024;
inline constexpr std::size_t kMaxLobbyKeys = 16;

// Networked objects, calls and streams.
inline constexpr std::size_t kMaxResourcePathBytes = 256;
inline constexpr std::size_t kMaxMethodNameBytes = 64;
inline constexpr std::size_t kMaxCallArguments = 16;
inline constexpr std::size_t kMaxStreamValues = 64;
// Views one player may have in a room at a time; view ids are owner actor * kViewsPerActor + 1..999.
inline constexpr std::uint32_t kViewsPerActor = 1000;
inline constexpr std::size_t kMaxViewsPerPlayer = 64;

// Room-list entries in one packet (the server splits longer lists).
inline constexpr std::size_t kMaxRoomListEntries = 256;

// The owner actor of a view id.
constexpr std::int32_t ViewOwner(std::uint32_t viewId) {
    return static_cast<std::int32_t>(viewId / kViewsPerActor);
}

}  // namespace protocol::rooms
