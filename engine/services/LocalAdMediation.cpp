/*
 * Plays the part of an ad network by answering show and load requests from settings and a few
 * flags. A request is recorded first, its settings are read on the calling thread, and its outcome
 * is then posted through Later, so events fire on the main thread after the request has returned.
 * Loads raise flags that later shows depend on: an interstitial is used up by one show, while a
 * banner stays loaded until destroyed. mutex_ guards the flags and is released before events are
 * invoked, so a handler may call straight back into the agent.
 */
#include "engine/services/LocalAdMediation.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Settings.h"
#include "engine/platform/Prefs.h"

namespace engine::services {

namespace {
const char* UnitName(AdMediation::AdUnit unit) {
    switch (unit) {
        case AdMediation::AdUnit::RewardedVideo:
            return "REWARDED_VIDEO";
        case AdMediation::AdUnit::Interstitial:
            return "INTERSTITIAL";
        case AdMediation::AdUnit::Banner:
            return "BANNER";
    }
    return "UNKNOWN";
}
}  // namespace

// Without the setting the preference is left alone, so whatever answer it already held stays.
void LocalAdMediation::StoreConsentAnswer() {
    if (Settings::Has(ConsentSetting))
        Prefs::SetString(ConsentPreference, Settings::GetString(ConsentSetting));
}

// The posted action holds only a weak reference, so a pending answer doesn't keep the agent alive
// and is dropped once the agent is gone. This needs an agent owned by a shared_ptr: otherwise
// weak_from_this gives an empty pointer and the action never runs. While it runs, self keeps the
// agent alive even if a handler releases the last outside owner.
template <typename F>
void LocalAdMediation::Later(F action) {
    std::weak_ptr<LocalAdMediation> weak = weak_from_this();
    MainThread::Post([weak, action = std::move(action)] {
        if (auto self = weak.lock()) action(*self);
    });
}

void LocalAdMediation::SetConsent(bool consent) {
    Record(std::string("SetConsent ") + (consent ? "true" : "false"));
    std::lock_guard lock(mutex_);
    consent_ = consent;
}

void LocalAdMediation::Init(const std::string& appKey, const std::vector<AdUnit>& adUnits) {
    std::string units;
    // A comma goes before each unit but the first: a rewarded video and a banner are recorded as
    // "Init REWARDED_VIDEO,BANNER".
    for (AdUnit unit : adUnits) units += std::string(units.empty() ? "" : ",") + UnitName(unit);
    Record("Init " + units);
    std::lock_guard lock(mutex_);
    appKey_ = appKey;
}

void LocalAdMediation::ValidateIntegration() {
    Record("ValidateIntegration");
    // appKey() takes mutex_ itself, and the mutex isn't recursive, so this must not be called with
    // the lock held.
    Log::Info(appKey().empty() ? "[Ads] Integration: no application key"
                               : "[Ads] Integration: local agent, no adverts");
}

void LocalAdMediation::OnApplicationPause(bool paused) {
    Record(std::string("OnApplicationPause ") + (paused ? "true" : "false"));
}

bool LocalAdMediation::IsRewardedVideoAvailable() {
    Record("IsRewardedVideoAvailable");
    return Settings::GetBool("adRewardedVideoAvailable", true);
}

void LocalAdMediation::ShowRewardedVideo() {
    Record("ShowRewardedVideo");
    // Both settings are fixed when the show is requested; changing them before the posted action
    // runs has no effect on this advert.
    const bool available = Settings::GetBool("adRewardedVideoAvailable", true);
    const bool earned = Settings::GetBool("adRewardedVideoEarned", true);
    Later([available, earned](LocalAdMediation& self) {
        if (!available) {
            self.onRewardedVideoAdShowFailed.Invoke(Error{"No ads to show", kNoFillCode});
            return;
        }
        Log::Info("[Ads] Shown: rewarded video");
        self.onRewardedVideoAdOpened.Invoke();
        // The reward comes before the close notice, so a close handler can already tell whether it
        // was earned.
        if (earned) self.onRewardedVideoAdRewarded.Invoke();
        self.onRewardedVideoAdClosed.Invoke();
    });
}

bool LocalAdMediation::IsInterstitialReady() {
    Record("IsInterstitialReady");
    std::lock_guard lock(mutex_);
    return interstitialReady_;
}

void LocalAdMediation::LoadInterstitial() {
    Record("LoadInterstitial");
    const bool available = Settings::GetBool("adInterstitialAvailable", true);
    Later([available](LocalAdMediation& self) {
        if (!available) {
            self.onInterstitialAdLoadFailed.Invoke(Error{"No ads to show", kNoFillCode});
            return;
        }
        {
            std::lock_guard lock(self.mutex_);
            // The flag is raised before the ready notice, so a handler that asks
            // IsInterstitialReady or shows at once finds the advert.
            self.interstitialReady_ = true;
        }
        self.onInterstitialAdReady.Invoke();
    });
}

void LocalAdMediation::ShowInterstitial() {
    Record("ShowInterstitial");
    const bool fails = Settings::GetBool("adInterstitialShowFails", false);
    // Readiness is looked up when the action runs, not when the show was requested, so a load that
    // completes in between still counts.
    Later([fails](LocalAdMediation& self) {
        bool ready = false;
        {
            std::lock_guard lock(self.mutex_);
            ready = self.interstitialReady_;
            // Testing and using up the advert happen under one lock, so one load gives at most one
            // show. After one load and two shows, the first raises the count to 1 and the second
            // reports kNoFillCode. A show that fails by setting leaves the advert ready for
            // another try.
            if (ready && !fails) {
                self.interstitialReady_ = false;
                ++self.interstitialsShown_;
            }
        }
        if (!ready) {
            self.onInterstitialAdShowFailed.Invoke(Error{"No interstitial is loaded", kNoFillCode});
            return;
        }
        if (fails) {
            self.onInterstitialAdShowFailed.Invoke(
                Error{"The interstitial could not be shown", kShowFailCode});
            return;
        }
        Log::Info("[Ads] Shown: interstitial");
        self.onInterstitialAdOpened.Invoke();
        self.onInterstitialAdShowSucceeded.Invoke();
        self.onInterstitialAdClosed.Invoke();
    });
}

void LocalAdMediation::LoadBanner(BannerSize, BannerPosition position) {
    Record(std::string("LoadBanner ") + (position == BannerPosition::Top ? "top" : "bottom"));
    const bool available = Settings::GetBool("adBannerAvailable", true);
    Later([available](LocalAdMediation& self) {
        if (!available) {
            self.onBannerAdLoadFailed.Invoke(Error{"No ads to show", kNoFillCode});
            return;
        }
        {
            std::lock_guard lock(self.mutex_);
            self.bannerLoaded_ = true;
        }
        self.onBannerAdLoaded.Invoke();
    });
}

void LocalAdMediation::DisplayBanner() {
    Record("DisplayBanner");
    bool shown = false;
    {
        std::lock_guard lock(mutex_);
        // True only when a loaded banner goes from hidden to shown, so repeated calls log it once.
        // Without a loaded banner the call has no lasting effect: a load that completes later
        // doesn't put the banner on screen, and DisplayBanner must be called again.
        shown = bannerLoaded_ && !bannerShown_;
        bannerShown_ = bannerLoaded_;
    }
    if (shown) Log::Info("[Ads] Shown: banner");
}

void LocalAdMediation::HideBanner() {
    Record("HideBanner");
    std::lock_guard lock(mutex_);
    // The banner stays loaded, so DisplayBanner can bring it back without a new load; after
    // DestroyBanner a new LoadBanner is needed.
    bannerShown_ = false;
}

void LocalAdMediation::DestroyBanner() {
    Record("DestroyBanner");
    std::lock_guard lock(mutex_);
    bannerLoaded_ = false;
    bannerShown_ = false;
}

std::vector<std::string> LocalAdMediation::Requests() const {
    return requests_.All();
}

int LocalAdMediation::Count(const std::string& request) const {
    return requests_.Count(request);
}

bool LocalAdMediation::consent() const {
    std::lock_guard lock(mutex_);
    return consent_;
}
bool LocalAdMediation::bannerLoaded() const {
    std::lock_guard lock(mutex_);
    return bannerLoaded_;
}
bool LocalAdMediation::bannerShown() const {
    std::lock_guard lock(mutex_);
    return bannerShown_;
}
int LocalAdMediation::interstitialsShown() const {
    std::lock_guard lock(mutex_);
    return interstitialsShown_;
}
std::string LocalAdMediation::appKey() const {
    std::lock_guard lock(mutex_);
    return appKey_;
}

}  // namespace engine::services
