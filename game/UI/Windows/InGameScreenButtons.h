#pragma once
#include <functional>

#include "Utilities/SingletonComponent.h"
#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/core/Transform.h"

class InGameEvents;
namespace engine::ui {
class Button;
}

// The buttons the result, fail, pause and event screens of a map scene share: back to the main
// menu, next level, double reward for a rewarded video, skip a level for Gold, restart, leave an
// event, continue after a failure for a rewarded video, and continue after a completed event. It
// reaches the hub, the event manager, the loading fade, the driving buttons and the fail screen
// only through the lists below, which those partners fill.
class InGameScreenButtons : public SingletonComponent<InGameScreenButtons> {
public:
    using RestartEvent = engine::Delegate<InGameEvents& /*eventInfo*/, std::function<void()> /*callback*/>;
    using ReturnSpawnPoint = engine::Delegate<engine::Transform* /*point*/>;
    using OpenLoadingEffect = engine::Delegate<std::function<void()> /*callback*/>;
    using CloseLoadingEffect = engine::Delegate<std::function<void()> /*callback*/>;
    using LeavedEvent = engine::Delegate<std::function<void()> /*callback*/>;
    using OpenControllerButtons = engine::Delegate<>;
    using CloseFailScreen = engine::Delegate<>;

    RestartEvent restartEvent;
    ReturnSpawnPoint returnSpawnPoint;
    OpenLoadingEffect openLoadingEffect;
    CloseLoadingEffect closeLoadingEffect;
    LeavedEvent onLeaveEvent;
    OpenControllerButtons openControllerButtons;
    OpenControllerButtons openDriftButtons;
    CloseFailScreen closeFailScreen;

    bool isSubscribedInGameManager = false;
    bool isSubscribedInGameEventManager = false;
    bool isSubscribedEventLoadingEffect = false;
    bool isSubscribedControllerButtons = false;

    // The event a restart in free drive starts again; the event-area screen sets it when the
    // player chooses an event.
    engine::Ref<InGameEvents> restartEventInfo;

    // Gold a skip of the current level costs: 1 for levels 1 to 9, 2 for 10 to 19, and so on.
    static int SkipLevelPrice();
    static int SkipLevelPrice(int levelIndex);
    // The build index of a map's scene; 1 for a value that is no map.
    static int NextSceneIndex(int nextMap);

    void OnClickMainMenuButton();
    // Parking and drift only: the next level's map, reward and experience, then its scene. A level
    // without a next entry raises "OnClickNextLevelButton0: " (parking) or "...1: " (drift), the
    // index, " : " and the reason; nothing is written then.
    void OnClickNextLevelButton();
    // The pressed button is disabled while the video runs and for good once it paid.
    void OnClickDoubleRewardButton(engine::ui::Button& button);
    void OnClickSkipLevel();
    void OnClickRestartButton();
    void OnClickLeaveEventButton();
    void OnClickContinueFreeButton();
    void OnClickContinueButton();
    // What an earned video pays.
    void DoubleRewarded(engine::ui::Button& button);
    void ContinueFreeReward();

    void Start() override;
    void OnDestroy() override;

    // A rewarded video this component asked for has not answered yet.
    bool VideoPending() const { return videoPending_; }

private:
    // The level after the current one, looked up before anything is written.
    void GoToNextLevel();
    // Fade to black, close every interface and screen, return the car, fade out, remove the event
    // level and bring back the driving buttons.
    void LeaveEventSequence();
    void RestartEventSequence();
    void RestartMultiplayer();
    static void RestoreTimeAndVolume();

    bool videoPending_ = false;
};
