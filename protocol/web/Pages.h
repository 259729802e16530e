#pragma once
// The web server's pages and the forms the game posts to them. Every page lies under kBasePath; a
// form is URL-encoded and names its operation in the field kEventField.
//
//   POST <base>/SaveSystem.php   Event=GetUserID       authID
//                                Event=GetData         authID
//                                Event=SyncPlayerData  authID, packets (see Packets.h)
//   POST <base>/PromoManager.php Event=ApplyPromo        promoID, gameVersion
//                                Event=CheckPrivatePromo userID, gameVersion
//   GET  <base>/DateTime.php     the server's time (see Replies.h)
#include <array>
#include <string_view>

namespace protocol::web {

// The folder of every page; a base URL of the server ends in it.
inline constexpr std::string_view kBasePath = "/DUNVEX";

namespace pages {
inline constexpr std::string_view SaveSystem = "/SaveSystem.php";
inline constexpr std::string_view PromoManager = "/PromoManager.php";
inline constexpr std::string_view DateTime = "/DateTime.php";
}  // namespace pages

// The operations, as the value of the form field "Event".
namespace events {
inline constexpr std::string_view GetUserID = "GetUserID";
inline constexpr std::string_view GetData = "GetData";
inline constexpr std::string_view SyncPlayerData = "SyncPlayerData";
inline constexpr std::string_view ApplyPromo = "ApplyPromo";
inline constexpr std::string_view CheckPrivatePromo = "CheckPrivatePromo";
}  // namespace events

// The names of the form fields.
namespace form {
inline constexpr std::string_view Event = "Event";
inline constexpr std::string_view AuthID = "authID";
inline constexpr std::string_view Packets = "packets";
inline constexpr std::string_view PromoID = "promoID";
inline constexpr std::string_view UserID = "userID";
inline constexpr std::string_view GameVersion = "gameVersion";
}  // namespace form

// Form fields whose values identify a player: never shown whole in a log line (see LogText.h).
inline constexpr std::array<std::string_view, 2> kIdFormFields{form::AuthID, form::UserID};

}  // namespace protocol::web
