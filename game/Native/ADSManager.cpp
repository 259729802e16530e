/*
 * Loads, shows and tracks three kinds of ads through one mediation agent. Requests go out through
 * the agent, and the outcome comes back through handlers added in Subscribe, which set flags, call
 * waiting callbacks and start further loads. An interstitial answers its caller from those
 * handlers, a rewarded video through a routine that polls two flags, and a banner is tracked by
 * the bannerLoading and bannerLoaded pair. The full-screen ads share gameVolume: the volume is
 * saved and muted before showing and restored afterwards.
 */
#include "Native/ADSManager.h"

#include <string>

#include "Core/SceneDeterminer.h"
#include "Native/AdConsent.h"
#include "Native/AnalyticsEvents.h"
#include "Native/PluginCenter.h"
#include "SystemsAndManagers/DialogSystem.h"
#include "SystemsAndManagers/GameModeManager.h"
#include "SystemsAndManagers/RemoteData.h"
#include "SystemsAndManagers/SaveSystem/ResetForLoginClassContainer.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"

namespace {
using AnalyticsEvents::DebugError;
using engine::services::AdMediation;

void Kiro(const std::string& notice) {
    engine::Log::Info("Kiro : " + notice);
}

std::string Detail(const AdMediation::Error& error) {
    return (error.description.empty() ? std::string("NAN_DESC") : error.description) + " : " +
           std::to_string(error.code);
}
}  // namespace

std::string ADSManager::AppKey() {
    return engine::Settings::GetString(AppKeySetting);
}

// ShowInterstitial draws from 1 to 99, so 30 lets 30 of the 99 draws through, and both 99 and 100
// let every draw through.
bool ADSManager::PassesDraw(int percentageOfShowing, int draw) {
    if (percentageOfShowing < 1) return false;
    if (percentageOfShowing > 99) return true;
    return draw <= percentageOfShowing;
}

bool ADSManager::IsBannerAllowedHere() {
    if (SceneDeterminer::SceneType() != SceneType::Game) return false;
    GameModeManager* modes = GameModeManager::Instance();
    return modes && modes->gameMode == GameModeManager::GameMode::FREEDRIVE;
}

// ---- Start-up

void ADSManager::Start() {
    RegisterForLogin();
    Initialize();
}

void ADSManager::RegisterForLogin() {
    ResetForLoginClassContainer::Add(this, this);
}

void ADSManager::Initialize() {
    agent_ = AdMediation::Agent();
    if (agent_) {
        agent_->SetConsent(AdConsent::IsGiven());
        agent_->Init(AppKey(), {AdMediation::AdUnit::RewardedVideo, AdMediation::AdUnit::Interstitial,
                                AdMediation::AdUnit::Banner});
        agent_->ValidateIntegration();
    }
    if (!IsBannerAllowedHere()) HideBanner();
    engine::SceneManager::sceneLoaded.Add(
        this, [this](engine::Scene&, engine::LoadSceneMode) { StartRoutine(OnSceneChangeWithInvoke()); });
    Subscribe();
    LoadInterstitial();
}

engine::Routine ADSManager::OnSceneChangeWithInvoke() {
    // The check waits 0.1 s because a new scene can set its SceneType while waking, as the main
    // menu does; read too early, it could still be the last scene's.
    co_await engine::WaitForSeconds{0.1f};
    if (!IsBannerAllowedHere()) HideBanner();
}

void ADSManager::OnDestroy() {
    engine::SceneManager::sceneLoaded.Remove(this);
    Unsubscribe();
}

void ADSManager::Update() {
    timerForInterstitial += engine::Time::unscaledDeltaTime();
}

void ADSManager::OnApplicationPause(bool paused) {
    if (agent_) agent_->OnApplicationPause(paused);
}

// ---- Notices

void ADSManager::Subscribe() {
    // Repeated calls add no second set of handlers. Without an agent the flag stays false, so the
    // next call tries again.
    if (subscribed) return;
    agent_ = AdMediation::Agent();
    if (!agent_) return;
    AdMediation& ads = *agent_;

    ads.onRewardedVideoAdOpened.Add(this, [] { Kiro("RewardedVideoAdOpenedEvent"); });
    ads.onRewardedVideoAdClicked.Add(this, [] { Kiro("RewardedVideoAdClickedEvent"); });
    ads.onRewardedVideoAdClosed.Add(this, [this] {
        Kiro("RewardedVideoAdClosedEvent");
        isVideoClosed = true;
    });
    ads.onRewardedVideoAdRewarded.Add(this, [this] {
        Kiro("RewardedVideoAdRewardedEvent");
        isVideoRewarded = true;
    });
    // A failed show also counts as closed; otherwise ShowRewardedIE would wait for a closing
    // notice that may not come.
    ads.onRewardedVideoAdShowFailed.Add(this, [this](const AdMediation::Error& error) {
        Kiro("RewardedVideoAdShowFailedEvent : [" + Detail(error) + "]");
        isVideoClosed = true;
        isVideoRewarded = false;
    });

    ads.onInterstitialAdReady.Add(this, [this] {
        Kiro("InterstitialAdReadyEvent");
        tryToLoadInterstitialAttempt = 0;
    });
    ads.onInterstitialAdLoadFailed.Add(this, [this](const AdMediation::Error& error) {
        Kiro("InterstitialAdLoadFailedEvent : " + Detail(error));
        // LoadInterstitial has already counted the failed attempt, so the first try is included in
        // the maximum; a ready ad sets the count back to 0.
        if (tryToLoadInterstitialAttempt < MaximumInterstitialLoadAttempts) LoadInterstitial();
    });
    ads.onInterstitialAdShowSucceeded.Add(this, [] { Kiro("InterstitialAdShowSucceededEvent"); });
    ads.onInterstitialAdShowFailed.Add(this, [this](const AdMediation::Error& error) {
        Kiro("InterstitialAdShowFailedEvent : " + Detail(error));
        RestoreVolume();
        // No reload here: the next one is loaded only after an interstitial closes.
        auto callback = std::move(showInterstitialAction);
        // Cleared before the call, so a callback that shows another interstitial can store its own
        // without losing it.
        showInterstitialAction = nullptr;
        if (callback) callback(false);
    });
    ads.onInterstitialAdClicked.Add(this, [] { Kiro("InterstitialAdClickedEvent"); });
    ads.onInterstitialAdOpened.Add(this, [] { Kiro("InterstitialAdOpenedEvent"); });
    ads.onInterstitialAdClosed.Add(this, [this] {
        RestoreVolume();
        // ShowInterstitial set this to 0 as well; starting again here keeps the time spent in the
        // ad out of the count.
        timerForInterstitial = 0;
        auto callback = std::move(showInterstitialAction);
        showInterstitialAction = nullptr;
        if (callback) callback(true);
        LoadInterstitial();
    });

    ads.onBannerAdLoaded.Add(this, [this] {
        Kiro("BannerAdLoadedEvent");
        tryToLoadBannerAttempt = 0;
        // Both flags have to be right before the choice below, since ShowBanner returns early
        // while loading and HideBanner acts on a loaded banner.
        bannerLoading = false;
        bannerLoaded = true;
        // The scene may have changed during the load, so an unwanted banner is hidden as soon as
        // it arrives.
        if (IsBannerAllowedHere() && RemoteData::Instance().ShowBannerInFreeMode())
            ShowBanner();
        else
            HideBanner();
    });
    ads.onBannerAdLoadFailed.Add(this, [this](const AdMediation::Error& error) {
        engine::Log::Info("Kiro banner error");
        Kiro("BannerAdLoadFailedEvent : [" + Detail(error) + "]");
        bannerLoading = false;
        bannerLoaded = false;
        // The first failure finds the count at 1 and tries again, the second finds 2 and stops.
        // bannerLoading is cleared above because LoadBanner refuses while it is set.
        if (IsBannerAllowedHere() && tryToLoadBannerAttempt <= 1) LoadBanner();
    });
    ads.onBannerAdScreenDismissed.Add(this, [] { Kiro("BannerAdScreenDismissedEvent"); });
    ads.onBannerAdScreenPresented.Add(this, [] { Kiro("BannerAdScreenPresentedEvent"); });
    ads.onBannerAdLeftApplication.Add(this, [] { Kiro("BannerAdLeftApplicationEvent"); });
    ads.onBannerAdClicked.Add(this, [] { Kiro("BannerAdClickedEvent"); });
    subscribed = true;
}

void ADSManager::Unsubscribe() {
    if (!subscribed) return;
    if (agent_) {
        // The handlers are registered under this object and many use its fields, so each Add in
        // Subscribe needs its Remove here.
        AdMediation& ads = *agent_;
        ads.onRewardedVideoAdOpened.Remove(this);
        ads.onRewardedVideoAdClicked.Remove(this);
        ads.onRewardedVideoAdClosed.Remove(this);
        ads.onRewardedVideoAdRewarded.Remove(this);
        ads.onRewardedVideoAdShowFailed.Remove(this);
        ads.onInterstitialAdReady.Remove(this);
        ads.onInterstitialAdLoadFailed.Remove(this);
        ads.onInterstitialAdShowSucceeded.Remove(this);
        ads.onInterstitialAdShowFailed.Remove(this);
        ads.onInterstitialAdClicked.Remove(this);
        ads.onInterstitialAdOpened.Remove(this);
        ads.onInterstitialAdClosed.Remove(this);
        ads.onBannerAdLoaded.Remove(this);
        ads.onBannerAdLoadFailed.Remove(this);
        ads.onBannerAdScreenDismissed.Remove(this);
        ads.onBannerAdScreenPresented.Remove(this);
        ads.onBannerAdLeftApplication.Remove(this);
        ads.onBannerAdClicked.Remove(this);
    }
    subscribed = false;
}

void ADSManager::RestoreVolume() {
    engine::audio::AudioListener::SetVolume(gameVolume);
}

// ---- Interstitials

bool ADSManager::ShowInterstitial(int percentageOfShowing, InterstitialCallback callback) {
    Subscribe();
    const int draw = std::uniform_int_distribution<int>(1, 99)(random_);
    // A lost draw and an ad that is not ready look the same to the caller: false at once, through
    // callback and return value.
    if (!PassesDraw(percentageOfShowing, draw) || !agent_ || !agent_->IsInterstitialReady()) {
        showInterstitialAction = nullptr;
        if (callback) callback(false);
        return false;
    }
    // Callback and volume are stored before the agent is called, as the notices that use them can
    // follow from that call.
    showInterstitialAction = std::move(callback);
    gameVolume = engine::audio::AudioListener::volume();
    engine::audio::AudioListener::SetVolume(0);
    timerForInterstitial = 0;
    lastInterstitialShowTime = engine::Time::unscaledTime();
    agent_->ShowInterstitial();
    return true;
}

void ADSManager::LoadInterstitial() {
    ++tryToLoadInterstitialAttempt;
    Subscribe();
    if (agent_) agent_->LoadInterstitial();
}

// ---- Rewarded videos

bool ADSManager::IsRewardedLoaded() {
    Subscribe();
    return agent_ && agent_->IsRewardedVideoAvailable();
}

void ADSManager::ShowRewarded(RewardCallback callback) {
    Subscribe();
    if (!agent_) {
        PluginCenter::Send(DebugError(AnalyticsEvents::NoAdService));
        // Without an ad service the caller still hears that nothing was earned.
        if (callback) callback(false);
        return;
    }
    if (!agent_->IsRewardedVideoAvailable()) {
        if (callback) callback(false);
        return;
    }
    StartRoutine(ShowRewardedIE(std::move(callback)));
}

engine::Routine ADSManager::ShowRewardedIE(RewardCallback callback) {
    gameVolume = engine::audio::AudioListener::volume();
    engine::audio::AudioListener::SetVolume(0);
    // Cleared before showing, or the flags of the last video would end the wait at once.
    isVideoClosed = false;
    isVideoRewarded = false;
    agent_->ShowRewardedVideo();
    while (!isVideoClosed) co_await engine::NextFrame{};

    DialogSystem* dialogs = nullptr;
    // An exception here must not end the routine, or the callback would not run and the sound
    // would stay off.
    try {
        dialogs = DialogSystem::Instance();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("ADSManager.ShowRewardedIE : ") + e.what());
    }
    bool loadingWasActive = false;
    if (!dialogs)
        PluginCenter::Send(DebugError(AnalyticsEvents::RewardedCoverMissing, 1));
    else if (!dialogs->LoadingArea)
        PluginCenter::Send(DebugError(AnalyticsEvents::RewardedCoverMissing, 2));
    else
        loadingWasActive = dialogs->LoadingArea->activeSelf();
    // A loading display already up belongs to other code, so it is neither shown again nor hidden
    // afterwards.
    const bool cover = dialogs && dialogs->LoadingArea && !loadingWasActive;
    if (cover)
        DialogSystem::ShowLoading("");
    else
        PluginCenter::Send(DebugError(AnalyticsEvents::RewardedCoverNotShown));

    // isVideoRewarded is read after this second, so a reward notice that comes shortly after the
    // closing one still counts. Real time passes even at time scale 0.
    co_await engine::WaitForSecondsRealtime{1.0f};

    if (cover)
        DialogSystem::HideLoading();
    else
        PluginCenter::Send(DebugError(AnalyticsEvents::RewardedCoverNotHidden));
    if (callback) callback(isVideoRewarded);
    RestoreVolume();
}

// ---- The banner

void ADSManager::ShowBanner() {
    if (!IsBannerAllowedHere() || !RemoteData::Instance().ShowBannerInFreeMode()) {
        HideBanner();
        return;
    }
    // No second request is needed: onBannerAdLoaded shows the banner when it arrives.
    if (bannerLoading) return;
    if (bannerLoaded) {
        if (agent_) agent_->DisplayBanner();
        return;
    }
    LoadBanner();
}

void ADSManager::LoadBanner() {
    if (bannerLoading || bannerLoaded) return;
    if (!IsBannerAllowedHere()) {
        HideBanner();
        return;
    }
    Subscribe();
    if (!agent_) return;
    // Set after the agent check, so the flag cannot stay on without a request behind it, and
    // before the request, so a notice during the call finds it set.
    bannerLoading = true;
    ++tryToLoadBannerAttempt;
    agent_->LoadBanner(AdMediation::BannerSize::Smart, AdMediation::BannerPosition::Top);
}

void ADSManager::HideBanner() {
    // A banner still loading is left to onBannerAdLoaded, which checks the place again.
    if (bannerLoaded && !bannerLoading && agent_) agent_->HideBanner();
}

void ADSManager::UnloadBanner() {
    if (bannerLoaded && agent_) agent_->DestroyBanner();
    // Forgetting the banner makes the next permitted ShowBanner load a new one.
    bannerLoaded = false;
}
