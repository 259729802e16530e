/*
 * Signs in by one of two paths: a local user who is already authenticated is answered within the
 * call, otherwise the platform is asked and its answer is handled in a callback. Both paths put
 * the id through the same check before success is reported. A shared Reply carries the caller's
 * callback along and lets only the first answer through.
 */
#include "Native/GameServices.h"

#include <exception>
#include <memory>
#include <stdexcept>
#include <utility>

#include "SystemsAndManagers/SaveSystem/LoginInfo.h"
#include "engine/core/Log.h"
#include "engine/crypto/Utf.h"
#include "engine/services/SignInService.h"

namespace {

using engine::services::SignInService;

// The caller's callback, called at most once; a failure inside it is logged, never thrown into the
// platform's answer.
class Reply {
public:
    explicit Reply(GameServices::LoginCallback callback) : callback_(std::move(callback)) {}

    void Succeed(const std::string& id, const std::string& name) {
        if (Take()) callback_(true, id, name);
    }
    void Fail() {
        if (Take()) callback_(false, std::nullopt, std::nullopt);
    }

private:
    // Whether this is the first answer and someone listens.
    bool Take() {
        // The flag is set before the callback runs, and even when there is none, so a second
        // answer is dropped, also one made from inside the callback.
        if (called_) return false;
        called_ = true;
        return static_cast<bool>(callback_);
    }

    GameServices::LoginCallback callback_;
    bool called_ = false;
};

// Throws instead of returning null, so callers use the result unchecked; Login and Logout put
// their own prefix before the text.
std::shared_ptr<SignInService> Platform() {
    auto agent = SignInService::Agent();
    if (!agent) throw std::runtime_error("the device has no game services");
    return agent;
}

// The platform answered the authentication.
void OnAuthenticated(const std::shared_ptr<SignInService>& platform, const std::shared_ptr<Reply>& reply,
                     bool success) {
    std::string id;
    std::string name;
    auto user = platform->localUser();
    if (user) {
        engine::Log::Info("GameServicesLoginHelper.Login3");
        try {
            id = user->id;
            name = user->userName;
            engine::Log::Info("[GameServices] UserInfo : " + name + " : " + LoginInfo::MaskID(id));
        } catch (const std::exception& e) {
            engine::Log::Info(std::string("[GameServices] UserInfoEx : ") + e.what());
        }
    } else {
        engine::Log::Error("[GameServices] The platform has no local user");
    }
    engine::Log::Info("GameServicesLoginHelper.Login4");
    // Success alone is not enough: with no local user, or when reading the id failed, the id is
    // still empty and the login fails.
    if (!success || id.empty()) {
        engine::Log::Info("GameServicesLoginHelper.Login6");
        engine::Log::Error(std::string("[GameServices] success : ") + (success ? "True" : "False") +
                           (id.empty() ? "" : " : " + LoginInfo::MaskID(id)));
        reply->Fail();
        return;
    }
    engine::Log::Info("GameServicesLoginHelper.Login5");
    if (GameServices::CheckGameServicesID(id))
        reply->Succeed(id, name);
    else
        reply->Fail();
}

}  // namespace

void GameServices::Login(LoginCallback callback) {
    // Shared because the reply must outlive this call when the platform answers later.
    auto reply = std::make_shared<Reply>(std::move(callback));
    std::shared_ptr<SignInService> platform;
    // Filled only on the immediate path, so that the caller is answered after the try block. An
    // exception from the caller's callback then leaves Login unchanged instead of being wrapped as
    // a login failure.
    std::optional<SignInService::LocalUser> signedIn;
    try {
        engine::Log::Info("GameServicesLoginHelper.Login0");
        platform = Platform();
        auto user = platform->localUser();
        if (user && user->authenticated && !user->id.empty() && !user->userName.empty() &&
            user->userName != "1000") {
            engine::Log::Info("GameServicesLoginHelper.Login1");
            signedIn = std::move(user);
        } else {
            engine::Log::Info("GameServicesLoginHelper.Login2");
            platform->Authenticate([platform, reply](bool success) {
                // A std::exception ends here in the log, including one thrown by the caller's
                // callback.
                try {
                    OnAuthenticated(platform, reply, success);
                } catch (const std::exception& e) {
                    engine::Log::Error(std::string("GameServices.Login : ") + e.what());
                }
            });
            return;
        }
    } catch (const std::exception& e) {
        engine::Log::Info("GameServicesLoginHelper.Login7");
        reply->Fail();
        throw std::runtime_error(std::string("GameServices.Login : ") + e.what());
    }
    if (CheckGameServicesID(signedIn->id))
        reply->Succeed(signedIn->id, signedIn->userName);
    else
        reply->Fail();
}

bool GameServices::CheckGameServicesID(const std::string& id) {
    engine::Log::Info("GameServicesLoginHelper.CheckGameServicesID: " + LoginInfo::MaskID(id));
    // There is no early return, so each broken rule logs its own line. An empty id breaks two, as
    // its length 0 is below 12; 11 UTF-16 units fail the length rule and 12 pass it.
    bool valid = true;
    if (id.empty()) {
        engine::Log::Error("GameServicesLoginHelper.CheckGameServicesID0");
        valid = false;
    }
    if (engine::crypto::Utf::Utf16Length(id) < MinimumIDLength) {
        engine::Log::Error("GameServicesLoginHelper.CheckGameServicesID1");
        valid = false;
    }
    if (id.find(UnavailableIDText) != std::string::npos) {
        engine::Log::Error("GameServicesLoginHelper.CheckGameServicesID2");
        valid = false;
    }
    return valid;
}

void GameServices::Logout() {
    try {
        // The answer is dropped. Without game services Platform throws, so this call throws as
        // well.
        Platform()->IsAuthenticated();
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("GameServices.Logout : ") + e.what());
    }
}
