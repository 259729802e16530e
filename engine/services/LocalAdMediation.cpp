#include "engine/services/LocalAdMediation.h"

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Settings.h"

namespace engine::services {

bool LocalAdMediation::IsRewardedVideoAvailable() {
    Record("IsRewardedVideoAvailable");
    return Settings::GetBool("adRewardedVideoAvailable", true);
}

void LocalAdMediation::ShowRewardedVideo() {
    Record("ShowRewardedVideo");
    const bool available = Settings::GetBool("adRewardedVideoAvailable", true);
    const bool earned = Settings::GetBool("adRewardedVideoEarned", true);
    std::weak_ptr<LocalAdMediation> weak = weak_from_this();
    MainThread::Post([weak, available, earned] {
        auto self = weak.lock();
        if (!self) return;
        if (!available) {
            self->onRewardedVideoAdShowFailed.Invoke(Error{"No ads to show", kNoFillCode});
            return;
        }
        self->onRewardedVideoAdOpened.Invoke();
        if (earned) self->onRewardedVideoAdRewarded.Invoke();
        self->onRewardedVideoAdClosed.Invoke();
    });
}

std::vector<std::string> LocalAdMediation::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void LocalAdMediation::Record(const std::string& request) {
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(request);
    }
    Log::Info("[Ads] " + request);
}

}  // namespace engine::services
