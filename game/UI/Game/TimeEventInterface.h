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

// The time-trial event's heads-up interface: the start countdown, then the seconds left.
class TimeEventInterface : public InGameInterfaceBase<TimeEventInterface>, public InGamePartner {
public:
    using StartEventTimer = engine::Delegate<InGameEvents& /*eventInfo*/>;

    engine::Ref<engine::ui::Text> countdownText;
    engine::Ref<engine::ui::Text> levelNumberText;
    engine::Ref<engine::ui::Text> timeCountdownText;
    engine::Ref<engine::ui::Text> eventText;
    engine::Ref<engine::GameObject> topPanel;
    engine::Ref<engine::GameObject> countdownPanel;
    int eventNumber = 0;
    // Raised when the countdown has ended.
    StartEventTimer startEvent;
    bool isStarted = false;

    // Shows the event and counts down; the callback runs when the countdown ends.
    void Open(std::function<void()> callback, InGameEvents& eventInfo);
    void Close();
    // Whole seconds, truncated toward zero.
    void ChangeTimeText(float time);
    void ChangeLevelNumberText();

    void SubscribeInGameEventManager(InGameEventManager& inGameEventManager);
    void UnsubscribeInGameEventManager(InGameEventManager& inGameEventManager);
    Place PartnerPlace() const override { return Place::TimeEventInterface; }
    void SubscribeInGameManager(InGameManager& inGameManager) override;
    void UnsubscribeInGameManager(InGameManager& inGameManager) override;

    void Start() override;
    void OnDestroy() override;
};
