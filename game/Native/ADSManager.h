#pragma once
#include <functional>
#include <memory>

#include "SystemsAndManagers/SaveSystem/IResettableForLogin.h"
#include "Utilities/SingletonComponent.h"
#include "engine/core/Routine.h"
#include "engine/services/AdMediation.h"

// The game's one door to advertising: runs a rewarded video with the game muted and a short busy
// cover after it, and tells the caller whether the reward was earned.
class ADSManager : public SingletonComponent<ADSManager>, public IResettableForLogin {
public:
    using RewardCallback = std::function<void(bool isRewarded)>;

    // The rewarded video being shown has closed or failed / granted its reward.
    bool isVideoClosed = false;
    bool isVideoRewarded = false;
    // The global volume kept while an advert plays.
    float gameVolume = 1;
    // The agent's notice handlers are attached.
    bool subscribed = false;

    // Shows a rewarded video and calls back with whether it was earned: at once with false when no
    // video is ready, and also when the device has no advertising agent.
    void ShowRewarded(RewardCallback callback);
    // An agent exists and has a rewarded video ready.
    bool IsRewardedLoaded();

    void RegisterForLogin() override;
    void OnResetForLogin() override {}

    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine ShowRewardedIE(RewardCallback callback);
    void Subscribe();
    void Unsubscribe();

    std::shared_ptr<engine::services::AdMediation> agent_;
};
