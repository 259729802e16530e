/*
 * Simulates a sign-in whose outcome depends on whether the settings name a player. Authenticate
 * captures the player and posts the answer to the main thread; Answer then replaces user_ under
 * mutex_ and calls the game back. Until that happens, localUser and IsAuthenticated report the
 * previous state.
 */
#include "engine/services/LocalSignInService.h"

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Settings.h"

namespace engine::services {

void LocalSignInService::Activate(bool debugLog) {
    {
        std::lock_guard lock(mutex_);
        activated_ = true;
        debugLog_ = debugLog;
    }
    Log::Info(debugLog ? "[SignIn] Activated, debug log on" : "[SignIn] Activated");
}

bool LocalSignInService::activated() const {
    std::lock_guard lock(mutex_);
    return activated_;
}

bool LocalSignInService::debugLog() const {
    std::lock_guard lock(mutex_);
    return debugLog_;
}

std::optional<SignInService::LocalUser> LocalSignInService::localUser() {
    std::lock_guard lock(mutex_);
    return user_;
}

bool LocalSignInService::IsAuthenticated() {
    Record("IsAuthenticated");
    std::lock_guard lock(mutex_);
    return user_.authenticated;
}

void LocalSignInService::Authenticate(std::function<void(bool success)> onAnswer) {
    Record("Authenticate");
    // The player is the one the settings name when the request is made.
    const std::string id = Settings::GetString(IdSetting);
    const std::string name = Settings::GetString(NameSetting);
    const double delay = Settings::GetDouble(DelaySetting, 0);
    // The pending answer doesn't keep the service alive: if the service is destroyed first,
    // onAnswer is never called. The service must be owned by a shared_ptr, or the weak pointer is
    // empty from the start.
    std::weak_ptr<LocalSignInService> weak = weak_from_this();
    auto answer = [weak, id, name, onAnswer = std::move(onAnswer)] {
        if (auto self = weak.lock()) self->Answer(id, name, onAnswer);
    };
    if (delay <= 0)
        MainThread::Post(std::move(answer));
    else
        MainThread::PostAfter(delay, std::move(answer));
}

void LocalSignInService::Answer(const std::string& id, const std::string& name,
                                const std::function<void(bool)>& onAnswer) {
    const bool success = !id.empty();
    {
        std::lock_guard lock(mutex_);
        // A failed attempt also clears a player who was signed in before.
        user_ = success ? LocalUser{true, id, name} : LocalUser{};
    }
    Log::Info(success ? "[SignIn] Signed in as " + (name.empty() ? std::string("(no name)") : name)
                      : std::string("[SignIn] No player id is set: the sign-in failed"));
    // Called after the lock is released and user_ is updated, so the callback may ask for
    // localUser or start another sign-in. An empty callback is allowed.
    if (onAnswer) onAnswer(success);
}

std::vector<std::string> LocalSignInService::Requests() const {
    return requests_.All();
}

}  // namespace engine::services
