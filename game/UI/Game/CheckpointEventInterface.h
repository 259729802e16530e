/*
 * Declares the checkpoint event's interface as a partner that the hub and the event manager drive
 * through their delegate lists. Texts and panels are references that the code tests before use, so
 * a scene may leave some of them unset. The subscribe and unsubscribe methods come in pairs and
 * must stay in step.
 */
#pragma once
#include <functional>

#include "SystemsAndManagers/InGamePartner.h"
#include "UI/Windows/InGameInterfaceBase.h"
#include "engine/core/Delegate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

class InGameEventManager;
class InGameEvents;

// The checkpoint event's heads-up interface: the start countdown, then the seconds left and the
// checkpoints passed.
class CheckpointEventInterface : public InGameInterfaceBase<CheckpointEventInterface>, public InGamePartner {
public:
    using StartEventTimer = engine::Delegate<>;

    engine::Ref<engine::ui::Text> countdownText;
    engine::Ref<engine::ui::Text> levelNumberText;
    engine::Ref<engine::ui::Text> timeCountdownText;
    engine::Ref<engine::ui::Text> eventText;
    engine::Ref<engine::ui::Text> checkpointsCountText;
    engine::Ref<engine::GameObject> topPanel;
    engine::Ref<engine::GameObject> startCountdownPanel;
    // Kept from the last OpenEvent so that the level text can be rebuilt in another language; 0
    // until an event opens.
    int eventNumber = 0;
    // Invoked once the countdown has ended, after the callback given to OpenEvent.
    StartEventTimer startEvent;

    void OpenEvent(std::function<void()> callback, InGameEvents& eventInfo);
    void Close();
    void ChangeTimeText(float time);
    // "2/5".
    void ChangeCheckpointText(int currentCheckpoint, int totalCheckpoint);
    void ChangeLevelNumberText();

    void SubscribeInGameEventManager(InGameEventManager& inGameEventManager);
    void UnsubscribeInGameEventManager(InGameEventManager& inGameEventManager);
    Place PartnerPlace() const override { return Place::CheckpointEventInterface; }
    void SubscribeInGameManager(InGameManager& inGameManager) override;
    void UnsubscribeInGameManager(InGameManager& inGameManager) override;

    void Start() override;
    void OnDestroy() override;
};
