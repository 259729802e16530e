/*
 * Keeps one sign-in agent per runtime, starting with a local one, and reads or replaces it under a
 * mutex.
 */
#include "engine/services/SignInService.h"

#include <mutex>

#include "engine/core/Runtime.h"
#include "engine/services/LocalSignInService.h"

namespace engine::services {
namespace {
struct SignInAgent : Facility {
    std::mutex mutex;
    std::shared_ptr<SignInService> agent = std::make_shared<LocalSignInService>();
};

SignInAgent& S() {
    return Runtime::Current().Get<SignInAgent>();
}
}  // namespace

void SignInService::AddTo(Runtime& runtime) {
    runtime.Add<SignInAgent>();
}

std::shared_ptr<SignInService> SignInService::Agent() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    // The copy is made before the lock is released, so a replacement on another thread cannot
    // invalidate it.
    return s.agent;
}

void SignInService::SetAgent(std::shared_ptr<SignInService> agent) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.agent = std::move(agent);
}

void SignInService::Reset() {
    // Goes through SetAgent for its locking.
    SetAgent(std::make_shared<LocalSignInService>());
}

}  // namespace engine::services
