#include "engine/services/AdMediation.h"

#include <mutex>

#include "engine/core/StaticResets.h"
#include "engine/services/LocalAdMediation.h"

namespace engine::services {
namespace {
std::mutex mutex;
std::shared_ptr<AdMediation>& Current() {
    static std::shared_ptr<AdMediation> agent = std::make_shared<LocalAdMediation>();
    return agent;
}
const bool registered = [] {
    StaticResets::Add("engine.services.AdMediation", [] { AdMediation::Reset(); });
    return true;
}();
}  // namespace

std::shared_ptr<AdMediation> AdMediation::Agent() {
    std::lock_guard lock(mutex);
    return Current();
}

void AdMediation::SetAgent(std::shared_ptr<AdMediation> agent) {
    std::lock_guard lock(mutex);
    Current() = std::move(agent);
}

void AdMediation::Reset() {
    SetAgent(std::make_shared<LocalAdMediation>());
}

}  // namespace engine::services
