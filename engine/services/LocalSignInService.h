#pragma once
// The game-services sign-in of this build: no platform account. The player the platform would
// sign in comes from the settings "signInId" and "signInName" (the game's --sign-in-id and
// --sign-in-name, the settings file or CURBSIDE_SIGN_IN_ID and CURBSIDE_SIGN_IN_NAME), read when a
// sign-in is asked for. Without a "signInId" the sign-in fails. The answer comes at the start of
// the next frame, or once "signInDelaySeconds" of real time have passed. The local user exists
// from the start, not signed in. Every request is recorded and logged as "[SignIn] " followed by
// its name; ids are never logged.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/RequestLog.h"
#include "engine/services/SignInService.h"

namespace engine::services {

class LocalSignInService : public SignInService, public std::enable_shared_from_this<LocalSignInService> {
public:
    static constexpr const char* IdSetting = "signInId";
    static constexpr const char* NameSetting = "signInName";
    static constexpr const char* DelaySetting = "signInDelaySeconds";

    void Activate(bool debugLog) override;
    std::optional<LocalUser> localUser() override;
    void Authenticate(std::function<void(bool success)> onAnswer) override;
    bool IsAuthenticated() override;

    // Whether the game activated the sign-in, and with its debug log.
    bool activated() const;
    bool debugLog() const;
    // The requests in the order they came ("Authenticate", "IsAuthenticated").
    std::vector<std::string> Requests() const;

private:
    void Record(const std::string& request) { requests_.Record(request); }
    void Answer(const std::string& id, const std::string& name, const std::function<void(bool)>& onAnswer);

    mutable std::mutex mutex_;
    LocalUser user_;
    bool activated_ = false;
    bool debugLog_ = false;
    RequestLog requests_{"[SignIn] "};
};

}  // namespace engine::services
