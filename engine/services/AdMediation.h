#pragma once
// The ad-mediation service: rewarded videos, interstitials and a banner, and the notices that tell
// how each went. Notices are raised on the main thread. The agent of the run is the local one
// (LocalAdMediation) unless a test or a real platform puts another one, or none, in its place.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace engine::services {

class AdMediation {
public:
    // What a failure notice carries.
    struct Error {
        std::string description;
        int code = 0;
    };
    enum class AdUnit { RewardedVideo, Interstitial, Banner };
    // Smart: the width of the screen, the height the service picks.
    enum class BannerSize { Smart };
    enum class BannerPosition { Top, Bottom };

    virtual ~AdMediation() = default;

    // Whether the player consented to personalised adverts; given before Init.
    virtual void SetConsent(bool consent) = 0;
    virtual void Init(const std::string& appKey, const std::vector<AdUnit>& adUnits) = 0;
    // Checks the service's set-up and logs what it finds.
    virtual void ValidateIntegration() = 0;
    // The application was paused (true) or resumed (false).
    virtual void OnApplicationPause(bool paused) = 0;

    virtual bool IsRewardedVideoAvailable() = 0;
    // The notices below follow on later frames.
    virtual void ShowRewardedVideo() = 0;

    virtual bool IsInterstitialReady() = 0;
    // Ends in a ready or a load-failed notice on a later frame.
    virtual void LoadInterstitial() = 0;
    // Ends in a closed or a show-failed notice on a later frame.
    virtual void ShowInterstitial() = 0;

    // Ends in a loaded or a load-failed notice on a later frame; a loaded banner stays hidden until
    // it is displayed.
    virtual void LoadBanner(BannerSize size, BannerPosition position) = 0;
    virtual void DisplayBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void DestroyBanner() = 0;

    Event<> onRewardedVideoAdOpened;
    Event<> onRewardedVideoAdClicked;
    Event<> onRewardedVideoAdClosed;
    Event<> onRewardedVideoAdRewarded;
    Event<const Error&> onRewardedVideoAdShowFailed;

    Event<> onInterstitialAdReady;
    Event<const Error&> onInterstitialAdLoadFailed;
    Event<> onInterstitialAdShowSucceeded;
    Event<const Error&> onInterstitialAdShowFailed;
    Event<> onInterstitialAdClicked;
    Event<> onInterstitialAdOpened;
    Event<> onInterstitialAdClosed;

    Event<> onBannerAdLoaded;
    Event<const Error&> onBannerAdLoadFailed;
    Event<> onBannerAdScreenDismissed;
    Event<> onBannerAdScreenPresented;
    Event<> onBannerAdLeftApplication;
    Event<> onBannerAdClicked;

    // None when the device has no agent.
    static std::shared_ptr<AdMediation> Agent();
    static void SetAgent(std::shared_ptr<AdMediation> agent);
};

}  // namespace engine::services
