#pragma once
// Return codes of the room service's refusals (16-bit, as the game receives them).
#include <cstdint>

namespace protocol::rooms {

enum class ErrorCode : std::int16_t {
    Ok = 0,
    // Answered by the client itself: the request was not possible in its state, or the connection
    // ended (or timed out) before the server answered.
    InvalidOperation = -2,
    NoAnswer = -3,
    // A request outside the service's bounds (room name length, property sizes, maximum players).
    InvalidArguments = -6,
    // Connection refusals.
    ProtocolMismatch = 32753,
    GameVersionMismatch = 32754,
    InvalidApplication = 32755,
    ServerFull = 32762,
    // Room refusals.
    WrongPassword = 32750,
    RoomNotFound = 32758,
    RoomClosed = 32764,
    RoomFull = 32765,
    RoomNameInUse = 32766,
};

constexpr std::int16_t Code(ErrorCode code) {
    return static_cast<std::int16_t>(code);
}

}  // namespace protocol::rooms
