#pragma once
// What the web server answers. A page's reply has status 200 and tells the outcome in its body:
// kSuccessful followed by the operation's result, or kError followed directly by an error's name.
//
//   GetUserID          the user id
//   GetData            {"UserID": ..., "AuthID": ..., then each synchronised field (Fields.h):
//                       a number for a Number field, a text for the others}
//   SyncPlayerData     nothing
//   ApplyPromo         {"Money": m, "Gold": g, "Cars": ["car id", ...]}, also CheckPrivatePromo
//   DateTime.php       {"id": "...", "currentDateTime": "2024-05-01T12:34:56Z"} (no prefix, UTC)
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace protocol::web {

inline constexpr std::string_view kSuccessful = "((Successful))";
inline constexpr std::string_view kError = "((WebServerError))";

// The errors of the web server; the numbers are fixed.
enum class ErrorType : std::int32_t {
    Unknown = 0,
    NonConnection = 1,
    PlayerNotFound = 2,
    PromoNotFound = 7,
    PromoSoldOut = 8,
    GameVersionNotSupportingForThisPromo = 9,
    PromoNotFoundForPlayer = 10,
};

struct ErrorName {
    ErrorType type;
    std::string_view name;  // as written after kError, letter case counting
};

inline constexpr std::array<ErrorName, 7> kErrors{{
    {ErrorType::Unknown, "Unknown"},
    {ErrorType::NonConnection, "NonConnection"},
    {ErrorType::PlayerNotFound, "PlayerNotFound"},
    {ErrorType::PromoNotFound, "PromoNotFound"},
    {ErrorType::PromoSoldOut, "PromoSoldOut"},
    {ErrorType::GameVersionNotSupportingForThisPromo, "GameVersionNotSupportingForThisPromo"},
    {ErrorType::PromoNotFoundForPlayer, "PromoNotFoundForPlayer"},
}};

// The name of an error ("Unknown" for a number the table does not hold).
constexpr std::string_view NameOf(ErrorType type) {
    for (const auto& error : kErrors)
        if (error.type == type) return error.name;
    return "Unknown";
}
// The error a name gives; none for a name the table does not hold.
constexpr std::optional<ErrorType> ErrorNamed(std::string_view name) {
    for (const auto& error : kErrors)
        if (error.name == name) return error.type;
    return std::nullopt;
}

// Keys of the GetData record besides the synchronised fields.
namespace record {
inline constexpr std::string_view UserID = "UserID";
inline constexpr std::string_view AuthID = "AuthID";
}  // namespace record

// Keys of a promotion's reward.
namespace reward {
inline constexpr std::string_view Money = "Money";
inline constexpr std::string_view Gold = "Gold";
inline constexpr std::string_view Cars = "Cars";
}  // namespace reward

// Keys of the date-time reply.
namespace datetime {
inline constexpr std::string_view Id = "id";
inline constexpr std::string_view CurrentDateTime = "currentDateTime";
}  // namespace datetime

}  // namespace protocol::web
