/*
 * Keeps the ad agent in a facility of the current runtime, so each run starts with its own local
 * one. A mutex guards the pointer alone, not the calls made on the agent.
 */
#include "engine/services/AdMediation.h"

#include <mutex>

#include "engine/core/Runtime.h"
#include "engine/services/LocalAdMediation.h"

namespace engine::services {
namespace {
struct AdAgent : Facility {
    std::mutex mutex;
    std::shared_ptr<AdMediation> agent = std::make_shared<LocalAdMediation>();
};

AdAgent& S() {
    return Runtime::Current().Get<AdAgent>();
}
}  // namespace

void AdMediation::AddTo(Runtime& runtime) {
    runtime.Add<AdAgent>();
}

std::shared_ptr<AdMediation> AdMediation::Agent() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    // The caller shares ownership, so an agent replaced meanwhile lives until the caller lets go.
    return s.agent;
}

void AdMediation::SetAgent(std::shared_ptr<AdMediation> agent) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.agent = std::move(agent);
}

void AdMediation::Reset() {
    SetAgent(std::make_shared<LocalAdMediation>());
}

}  // namespace engine::services
