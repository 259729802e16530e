#include "Native/ADSManager.h"

#include <string>

#include "Native/PluginCenter.h"
#include "SystemsAndManagers/DialogSystem.h"
#include "SystemsAndManagers/SaveSystem/ResetForLoginClassContainer.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"

namespace {
using engine::services::AdMediation;

void SendBeacon(const std::string& name) {
    if (auto* hub = PluginCenter::Instance()) hub->SendEvent(name);
}

std::string Detail(const AdMediation::Error& error) {
    return (error.description.empty() ? std::string("NAN_DESC") : error.description) + " : " +
           std::to_string(error.code);
}
}  // namespace

void ADSManager::Start() {
    RegisterForLogin();
    Subscribe();
}

void ADSManager::OnDestroy() {
    Unsubscribe();
}

void ADSManager::RegisterForLogin() {
    ResetForLoginClassContainer::Add(this, this);
}

void ADSManager::Subscribe() {
    if (subscribed) return;
    agent_ = AdMediation::Agent();
    if (!agent_) return;
    agent_->onRewardedVideoAdOpened.Add(this, [] { engine::Log::Info("Kiro : RewardedVideoAdOpenedEvent"); });
    agent_->onRewardedVideoAdClicked.Add(this,
                                         [] { engine::Log::Info("Kiro : RewardedVideoAdClickedEvent"); });
    agent_->onRewardedVideoAdClosed.Add(this, [this] {
        engine::Log::Info("Kiro : RewardedVideoAdClosedEvent");
        isVideoClosed = true;
    });
    agent_->onRewardedVideoAdRewarded.Add(this, [this] {
        engine::Log::Info("Kiro : RewardedVideoAdRewardedEvent");
        isVideoRewarded = true;
    });
    agent_->onRewardedVideoAdShowFailed.Add(this, [this](const AdMediation::Error& error) {
        engine::Log::Info("Kiro : RewardedVideoAdShowFailedEvent : [" + Detail(error) + "]");
        isVideoClosed = true;
        isVideoRewarded = false;
    });
    subscribed = true;
}

void ADSManager::Unsubscribe() {
    if (!subscribed) return;
    if (agent_) {
        agent_->onRewardedVideoAdOpened.Remove(this);
        agent_->onRewardedVideoAdClicked.Remove(this);
        agent_->onRewardedVideoAdClosed.Remove(this);
        agent_->onRewardedVideoAdRewarded.Remove(this);
        agent_->onRewardedVideoAdShowFailed.Remove(this);
    }
    subscribed = false;
}

bool ADSManager::IsRewardedLoaded() {
    Subscribe();
    return agent_ && agent_->IsRewardedVideoAvailable();
}

void ADSManager::ShowRewarded(RewardCallback callback) {
    Subscribe();
    if (!agent_) {
        SendBeacon("game_debug_error_6");
        // Without an agent the caller still hears that nothing was earned.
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
    isVideoClosed = false;
    isVideoRewarded = false;
    agent_->ShowRewardedVideo();
    while (!isVideoClosed) co_await engine::NextFrame{};

    DialogSystem* dialogs = nullptr;
    try {
        dialogs = DialogSystem::Instance();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("ADSManager.ShowRewardedIE : ") + e.what());
    }
    bool loadingWasActive = false;
    if (!dialogs)
        SendBeacon("game_debug_error_7 1");
    else if (!dialogs->LoadingArea)
        SendBeacon("game_debug_error_7 2");
    else
        loadingWasActive = dialogs->LoadingArea->activeSelf();
    const bool cover = dialogs && dialogs->LoadingArea && !loadingWasActive;
    if (cover)
        DialogSystem::ShowLoading("");
    else
        SendBeacon("game_debug_error_8");

    co_await engine::WaitForSecondsRealtime{1.0f};

    if (cover)
        DialogSystem::HideLoading();
    else
        SendBeacon("game_debug_error_9");
    if (callback) callback(isVideoRewarded);
    engine::audio::AudioListener::SetVolume(gameVolume);
}
