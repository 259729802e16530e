#pragma once
// The platform's game-services sign-in: the device's one local user, who may be signed in, with
// the platform's player id and display name. Answers arrive on the main thread. The agent of the
// run is the local one (LocalSignInService) unless a test puts another one, or none, in its place.
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine::services {

class SignInService {
public:
    // The device's local user as the platform describes it.
    struct LocalUser {
        bool authenticated = false;
        std::string id;
        std::string userName;
    };

    virtual ~SignInService() = default;

    // Makes the platform's sign-in ready for the game, with or without its debug log.
    virtual void Activate(bool debugLog) = 0;

    // The local user; none when the platform offers none.
    virtual std::optional<LocalUser> localUser() = 0;
    // Asks the platform to sign the local user in. The answer (whether it succeeded) comes once, on
    // the main thread, on a later frame; afterwards localUser() tells who signed in.
    virtual void Authenticate(std::function<void(bool success)> onAnswer) = 0;
    // Whether the local user is signed in now.
    virtual bool IsAuthenticated() = 0;

    // None when the device has no game services.
    static std::shared_ptr<SignInService> Agent();
    static void SetAgent(std::shared_ptr<SignInService> agent);
};

}  // namespace engine::services
