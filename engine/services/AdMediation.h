#pragma once
// The ad-mediation service: rewarded videos, and the notices that tell how a shown video went.
// Notices are raised on the main thread. The agent of the run is the local one (LocalAdMediation)
// unless a test puts another one, or none, in its place.
#include <memory>
#include <string>

#include "engine/core/Event.h"

namespace engine {
class Runtime;
}

namespace engine::services {

class AdMediation {
public:
    // What a failure notice carries.
    struct Error {
        std::string description;
        int code = 0;
    };

    virtual ~AdMediation() = default;

    virtual bool IsRewardedVideoAvailable() = 0;
    // The notices below follow on later frames.
    virtual void ShowRewardedVideo() = 0;

    Event<> onRewardedVideoAdOpened;
    Event<> onRewardedVideoAdClicked;
    Event<> onRewardedVideoAdClosed;
    Event<> onRewardedVideoAdRewarded;
    Event<const Error&> onRewardedVideoAdShowFailed;

    // None when the device has no agent.
    static std::shared_ptr<AdMediation> Agent();
    static void SetAgent(std::shared_ptr<AdMediation> agent);
    // A fresh local agent.
    static void Reset();

    static void AddTo(Runtime& runtime);
};

}  // namespace engine::services
