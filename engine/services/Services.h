#pragma once
// The device's platform services, one agent each: ad mediation, the game-services sign-in, local
// notifications and in-game advertising. A fresh set holds this build's local agents; a test or a
// real platform puts other agents, or none, in their place. Each service's static Agent() reads
// the set the engine runs with. Safe from any thread.
#include <memory>
#include <mutex>

#include "engine/core/Runtime.h"

namespace engine::services {

class AdMediation;
class SignInService;
class NotificationService;
class InGameAdService;

class Services : public Facility {
public:
    // The local agents.
    Services();
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    std::shared_ptr<AdMediation> adMediation() const;
    void SetAdMediation(std::shared_ptr<AdMediation> agent);
    std::shared_ptr<SignInService> signIn() const;
    void SetSignIn(std::shared_ptr<SignInService> agent);
    std::shared_ptr<NotificationService> notifications() const;
    void SetNotifications(std::shared_ptr<NotificationService> agent);
    std::shared_ptr<InGameAdService> inGameAds() const;
    void SetInGameAds(std::shared_ptr<InGameAdService> agent);

    // Puts fresh local agents in place of every agent. Nothing is read (settings, files) until an
    // agent is used.
    void UseLocalAgents();

    // The set the current runtime runs with.
    static Services& Current();
    static void AddTo(Runtime& runtime);

private:
    mutable std::mutex mutex_;
    // The local consent dialog answers when the game first reaches the local ad agent.
    mutable bool consentPending_ = false;
    std::shared_ptr<AdMediation> adMediation_;
    std::shared_ptr<SignInService> signIn_;
    std::shared_ptr<NotificationService> notifications_;
    std::shared_ptr<InGameAdService> inGameAds_;
};

}  // namespace engine::services
