#pragma once
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "SystemsAndManagers/SaveSystem/IResettableForLogin.h"
#include "Utilities/SingletonComponent.h"
#include "engine/core/Routine.h"
#include "engine/services/AdMediation.h"

// The game's one door to advertising. Interstitials are shown by chance and readiness with the
// game muted, rewarded videos with the game muted and a short busy cover after them, and the top
// banner only in a free-drive game while the remote banner switch is on. Failed loads are retried
// a fixed number of times. Its object survives scene changes.
class ADSManager : public SingletonComponent<ADSManager>, public IResettableForLogin {
public:
    using RewardCallback = std::function<void(bool isRewarded)>;
    using InterstitialCallback = std::function<void(bool isShown)>;

    // The ad service's application key (the setting "adAppKey", eight hexadecimal digits).
    static std::string AppKey();
    static constexpr const char* AppKeySetting = "adAppKey";
    // Interstitial loads that may fail in a row before loading stops for the run.
    static constexpr int MaximumInterstitialLoadAttempts = 10;

    // The caller's callback of the interstitial being shown.
    InterstitialCallback showInterstitialAction;
    // The rewarded video being shown has closed or failed / granted its reward.
    bool isVideoClosed = false;
    bool isVideoRewarded = false;
    // The global volume kept while an advert plays.
    float gameVolume = 1;
    // The agent's notice handlers are attached.
    bool subscribed = false;
    bool bannerLoading = false;
    bool bannerLoaded = false;
    // Banner load attempts since the last successful load.
    int tryToLoadBannerAttempt = 0;
    // Interstitial load attempts since the last ready notice.
    int tryToLoadInterstitialAttempt = 0;
    // Unscaled seconds since the last interstitial was shown or closed.
    float timerForInterstitial = 0;
    // Unscaled time at which the last interstitial was shown; -1 until the first.
    float lastInterstitialShowTime = -1;

    // Shows an interstitial with the given chance in percent (below 1 never, above 99 always) when
    // one is ready; true when the ad service was asked to show it. The callback hears true when
    // the interstitial closes, false when it was not shown or failed to show.
    bool ShowInterstitial(int percentageOfShowing, InterstitialCallback callback = {});
    // Counts an attempt and asks the ad service for the next interstitial.
    void LoadInterstitial();
    // Shows a rewarded video and calls back with whether it was earned: at once with false when no
    // video is ready, and also when the device has no advertising service.
    void ShowRewarded(RewardCallback callback);
    // An ad service exists and has a rewarded video ready.
    bool IsRewardedLoaded();

    // The banner: shown only in a free-drive game while the remote switch allows it (loaded first
    // when needed), hidden everywhere else.
    void ShowBanner();
    void HideBanner();
    void LoadBanner();
    void UnloadBanner();
    // The banner rule: a game scene in free drive.
    static bool IsBannerAllowedHere();

    // Whether a draw from 1 to 99 shows an advert of that chance.
    static bool PassesDraw(int percentageOfShowing, int draw);

    void RegisterForLogin() override;
    // A login of another account changes nothing in advertising.
    void OnResetForLogin() override {}

    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    void Initialize();
    engine::Routine ShowRewardedIE(RewardCallback callback);
    engine::Routine OnSceneChangeWithInvoke();
    void Subscribe();
    void Unsubscribe();
    void RestoreVolume();

    std::shared_ptr<engine::services::AdMediation> agent_;
    std::mt19937 random_{std::random_device{}()};
};
