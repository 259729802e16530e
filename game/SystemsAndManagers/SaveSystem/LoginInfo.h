#pragma once
#include <array>
#include <functional>
#include <string>

#include "Utilities/EnumTraits.h"
#include "engine/core/Json.h"

// How the player signed in, and the platform's id for that sign-in. The save system holds one and
// writes it to "/LoginInfo.json".
class LoginInfo {
public:
    enum class LoginMethod : int { None = 0, PlayGames = 1, GameCenter = 2, Guest = 3 };

    LoginMethod loginMethod = LoginMethod::None;
    // The platform's player id for PlayGames and GameCenter; empty for Guest and None.
    std::string authID;

    // Each records the login on this object and marks the save system logged in.
    void PlayGamesLogin(const std::string& id);
    void GameCenterLogin(const std::string& id);
    void GuestLogin();
    // The same, then the completion action at once on the calling thread.
    void AsyncPlayGamesLogin(const std::string& id, const std::function<void()>& onComplete);
    void AsyncGameCenterLogin(const std::string& id, const std::function<void()>& onComplete);
    void AsyncGuestLogin(const std::function<void()>& onComplete);
    // Back to None with an empty id; the save system is no longer logged in.
    void ResetLogin();

    // {"loginMethod": <number>, "authID": "<id>"}.
    engine::Json ToJson() const;
    // Missing keys keep their defaults; the method may be given by number or by name. Throws
    // std::runtime_error for any other shape.
    static LoginInfo FromJson(const engine::Json& json);

    static std::string MethodName(LoginMethod method);
    // A sign-in id fit for a log line, masked as the web protocol masks ids: every character but the
    // last four replaced by "*" (all of them for an id of four characters or fewer).
    static std::string MaskID(const std::string& id);

private:
    void Record(LoginMethod method, const std::string& id, bool isLogined);
};

template <>
struct EnumTraits<LoginInfo::LoginMethod> {
    using E = LoginInfo::LoginMethod;
    static constexpr std::array<EnumEntry<E>, 4> entries{
        {{E::None, "None"}, {E::PlayGames, "PlayGames"}, {E::GameCenter, "GameCenter"}, {E::Guest, "Guest"}}};
};
