#pragma once
// The ad-mediation agent of this build: no real adverts. Settings say how a video goes:
// "adRewardedVideoAvailable" (default true) whether one is ready, "adRewardedVideoEarned" (default
// true) whether watching it earns the reward. A shown video opens, rewards (when earned) and closes
// at the start of the next frame; one that is not ready fails to show instead. Every request is
// recorded and written to the engine log as "[Ads] " followed by its name.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/services/AdMediation.h"

namespace engine::services {

class LocalAdMediation : public AdMediation, public std::enable_shared_from_this<LocalAdMediation> {
public:
    bool IsRewardedVideoAvailable() override;
    void ShowRewardedVideo() override;

    // The requests in the order they came ("IsRewardedVideoAvailable", "ShowRewardedVideo").
    std::vector<std::string> Requests() const;

    // The failure a video that is not ready reports.
    static constexpr int kNoFillCode = 509;

private:
    void Record(const std::string& request);

    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
};

}  // namespace engine::services
