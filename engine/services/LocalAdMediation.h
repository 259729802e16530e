#pragma once
// The ad-mediation agent of this build: no real adverts. Settings say how adverts go:
// - "adRewardedVideoAvailable" (default true): a rewarded video is ready; "adRewardedVideoEarned"
//   (default true): watching it earns the reward. A shown video opens, rewards (when earned) and
//   closes at the start of the next frame; one that is not ready fails to show instead.
// - "adInterstitialAvailable" (default true): an interstitial load succeeds (ready notice) or fails
//   (load-failed notice) at the start of the next frame. A ready interstitial that is shown opens,
//   succeeds and closes at the start of the next frame and is then used up;
//   "adInterstitialShowFails" (default false) makes showing it fail instead.
// - "adBannerAvailable" (default true): a banner load succeeds or fails at the start of the next
//   frame; a loaded banner is shown only while displayed.
// - "adConsentString": when set, the answer of the consent dialog, which StoreConsentAnswer keeps
//   under the preference "IABTCF_AddtlConsent" as a consent platform stores it for the game (the
//   engine does it when the game first reaches the ad service).
// Every request is recorded and written to the engine log as "[Ads] " followed by its name; every
// advert that is really shown writes "[Ads] Shown: " followed by its kind.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/services/AdMediation.h"
#include "engine/services/RequestLog.h"

namespace engine::services {

class LocalAdMediation : public AdMediation, public std::enable_shared_from_this<LocalAdMediation> {
public:
    static constexpr const char* ConsentSetting = "adConsentString";
    static constexpr const char* ConsentPreference = "IABTCF_AddtlConsent";

    // Writes the setting "adConsentString", when set, into the consent preference.
    static void StoreConsentAnswer();

    void SetConsent(bool consent) override;
    void Init(const std::string& appKey, const std::vector<AdUnit>& adUnits) override;
    void ValidateIntegration() override;
    void OnApplicationPause(bool paused) override;

    bool IsRewardedVideoAvailable() override;
    void ShowRewardedVideo() override;

    bool IsInterstitialReady() override;
    void LoadInterstitial() override;
    void ShowInterstitial() override;

    void LoadBanner(BannerSize size, BannerPosition position) override;
    void DisplayBanner() override;
    void HideBanner() override;
    void DestroyBanner() override;

    // The requests in the order they came ("IsRewardedVideoAvailable", "ShowRewardedVideo",
    // "LoadInterstitial", "SetConsent true", ...).
    std::vector<std::string> Requests() const;
    // How many requests of that text came.
    int Count(const std::string& request) const;
    // What a player would see: consent given, the banner on screen, adverts shown so far.
    bool consent() const;
    bool bannerLoaded() const;
    bool bannerShown() const;
    int interstitialsShown() const;
    std::string appKey() const;

    // The failure an advert that is not there reports.
    static constexpr int kNoFillCode = 509;
    // The failure of an interstitial that fails to show.
    static constexpr int kShowFailCode = 520;

private:
    void Record(const std::string& request) { requests_.Record(request); }
    template <typename F>
    void Later(F action);

    mutable std::mutex mutex_;
    RequestLog requests_{"[Ads] "};
    std::string appKey_;
    bool consent_ = false;
    bool interstitialReady_ = false;
    bool bannerLoaded_ = false;
    bool bannerShown_ = false;
    int interstitialsShown_ = 0;
};

}  // namespace engine::services
