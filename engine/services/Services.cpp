/*
 * Holds the agent of each platform service behind one mutex and implements the static Agent and
 * SetAgent functions on top of it. Those functions go through Services::Current(), so they need a
 * runtime to which AddTo has added the set. Getters hand out shared pointers copied under the
 * lock, so a caller's agent stays alive even when another replaces it. The ad agent differs from
 * the rest: its getter also stores the local consent answer the first time it is reached.
 */
#include "engine/services/Services.h"

#include <utility>

#include "engine/core/Runtime.h"
#include "engine/services/AdMediation.h"
#include "engine/services/InGameAdService.h"
#include "engine/services/LocalAdMediation.h"
#include "engine/services/LocalInGameAdService.h"
#include "engine/services/LocalNotificationService.h"
#include "engine/services/LocalSignInService.h"
#include "engine/services/NotificationService.h"
#include "engine/services/SignInService.h"

namespace engine::services {
Services::Services() {
    UseLocalAgents();
}

Services& Services::Current() {
    return Runtime::Current().Get<Services>();
}

void Services::AddTo(Runtime& runtime) {
    runtime.Add<Services>();
}

void Services::UseLocalAgents() {
    // The agents are built before the lock is taken, so their constructors do not run under the
    // mutex.
    auto ads = std::make_shared<LocalAdMediation>();
    auto signIn = std::make_shared<LocalSignInService>();
    auto notifications = std::make_shared<LocalNotificationService>();
    auto inGameAds = std::make_shared<LocalInGameAdService>();
    std::lock_guard lock(mutex_);
    adMediation_ = std::move(ads);
    // Only marks the consent answer as due; adMediation() stores it on first use.
    consentPending_ = true;
    signIn_ = std::move(signIn);
    notifications_ = std::move(notifications);
    inGameAds_ = std::move(inGameAds);
}

// Const, yet it may change state: the first call after a local agent was put in place clears the
// pending mark and stores the consent answer.
std::shared_ptr<AdMediation> Services::adMediation() const {
    std::shared_ptr<AdMediation> agent;
    bool storeConsent = false;
    {
        std::lock_guard lock(mutex_);
        agent = adMediation_;
        // Read and cleared in one locked step together with the agent, so of several threads only
        // one stores the answer, and the mark belongs to the agent just copied.
        storeConsent = std::exchange(consentPending_, false);
    }
    // Outside the lock, so that storing the answer does not hold up users of the other services.
    // The cast gives null for no agent or another kind of agent.
    if (storeConsent && std::dynamic_pointer_cast<LocalAdMediation>(agent))
        LocalAdMediation::StoreConsentAnswer();
    return agent;
}
void Services::SetAdMediation(std::shared_ptr<AdMediation> agent) {
    std::lock_guard lock(mutex_);
    adMediation_ = std::move(agent);
    // Tests the member because the parameter has been moved from. A local agent makes the consent
    // answer due again; null or another kind clears the mark.
    consentPending_ = std::dynamic_pointer_cast<LocalAdMediation>(adMediation_) != nullptr;
}
std::shared_ptr<SignInService> Services::signIn() const {
    std::lock_guard lock(mutex_);
    return signIn_;
}
void Services::SetSignIn(std::shared_ptr<SignInService> agent) {
    std::lock_guard lock(mutex_);
    signIn_ = std::move(agent);
}
std::shared_ptr<NotificationService> Services::notifications() const {
    std::lock_guard lock(mutex_);
    return notifications_;
}
void Services::SetNotifications(std::shared_ptr<NotificationService> agent) {
    std::lock_guard lock(mutex_);
    notifications_ = std::move(agent);
}
std::shared_ptr<InGameAdService> Services::inGameAds() const {
    std::lock_guard lock(mutex_);
    return inGameAds_;
}
void Services::SetInGameAds(std::shared_ptr<InGameAdService> agent) {
    std::lock_guard lock(mutex_);
    inGameAds_ = std::move(agent);
}

// The static doors of each service.

std::shared_ptr<AdMediation> AdMediation::Agent() {
    // Through the getter, so the first call here can trigger the consent answer.
    return Services::Current().adMediation();
}
void AdMediation::SetAgent(std::shared_ptr<AdMediation> agent) {
    Services::Current().SetAdMediation(std::move(agent));
}

std::shared_ptr<SignInService> SignInService::Agent() {
    return Services::Current().signIn();
}
void SignInService::SetAgent(std::shared_ptr<SignInService> agent) {
    Services::Current().SetSignIn(std::move(agent));
}

std::shared_ptr<NotificationService> NotificationService::Agent() {
    return Services::Current().notifications();
}
void NotificationService::SetAgent(std::shared_ptr<NotificationService> agent) {
    // Null is stored as it is, and Agent() then returns null; callers must check for it.
    Services::Current().SetNotifications(std::move(agent));
}

std::shared_ptr<InGameAdService> InGameAdService::Agent() {
    return Services::Current().inGameAds();
}
void InGameAdService::SetAgent(std::shared_ptr<InGameAdService> agent) {
    Services::Current().SetInGameAds(std::move(agent));
}

}  // namespace engine::services
