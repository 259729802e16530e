#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

// Signs the player in through the platform's game services and hands back a checked player id and
// the display name. The player id becomes the account's sign-in id. Main thread only. Log lines
// show a player id masked (all but its last four characters).
class GameServices {
public:
    using LoginCallback =
        std::function<void(bool success, std::optional<std::string> id, std::optional<std::string> name)>;

    // A player id shorter than this is not one.
    static constexpr std::size_t MinimumIDLength = 12;
    // What the platform puts in place of an id it cannot give, without its first and last letters.
    static constexpr const char* UnavailableIDText = "navailablePlayerIdentificatio";

    // Calls back once: (true, id, name) when the player is signed in with a valid id, otherwise
    // (false, none, none). A local user who is signed in already (with an id and a name other than
    // "1000") is taken at once, during this call; otherwise the platform is asked and the answer
    // comes on a later frame. A failure while asking calls back (false, none, none) and then throws
    // "GameServices.Login : " followed by the failure.
    static void Login(LoginCallback callback);
    // A player id: not empty, at least MinimumIDLength characters, without the placeholder text.
    static bool CheckGameServicesID(const std::string& id);
    // Only asks whether the player is signed in; nothing signs out. Throws "GameServices.Logout : "
    // followed by the failure when the question fails.
    static void Logout();
};
