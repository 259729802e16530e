#include "engine/services/SignInService.h"

#include <mutex>

#include "engine/core/StaticResets.h"
#include "engine/services/LocalSignInService.h"

namespace engine::services {
namespace {
std::mutex mutex;
std::shared_ptr<SignInService>& Current() {
    static std::shared_ptr<SignInService> agent = std::make_shared<LocalSignInService>();
    return agent;
}
const bool registered = [] {
    StaticResets::Add("engine.services.SignInService", [] { SignInService::Reset(); });
    return true;
}();
}  // namespace

std::shared_ptr<SignInService> SignInService::Agent() {
    std::lock_guard lock(mutex);
    return Current();
}

void SignInService::SetAgent(std::shared_ptr<SignInService> agent) {
    std::lock_guard lock(mutex);
    Current() = std::move(agent);
}

void SignInService::Reset() {
    SetAgent(std::make_shared<LocalSignInService>());
}

}  // namespace engine::services
