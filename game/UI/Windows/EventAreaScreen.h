#pragma once
#include <functional>

#include "Game/InGameEvents.h"
#include "SystemsAndManagers/InGamePartner.h"
#include "UI/Windows/ScreenBase.h"
#include "engine/core/Delegate.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace engine {
class Collider;
}

// The prompt shown while the car stands in a timed event's area: the event's name and description,
// the cash and experience it pays, and the start button.
class EventAreaScreen : public ScreenBase<EventAreaScreen>, public InGamePartner {
public:
    static constexpr float kFade = 0.7f;
    using StartEvent = engine::Delegate<InGameEvents& /*eventInfo*/, std::function<void()> /*callback*/>;

    engine::Ref<engine::ui::Text> eventNameText;
    engine::Ref<engine::ui::Text> eventCashRewardText;
    engine::Ref<engine::ui::Text> eventExpRewardText;
    engine::Ref<engine::ui::Text> eventInfoText;
    // The area shown last; kept after the prompt closes, so a restart starts the same event.
    engine::Ref<InGameEvents> eventInfo;
    StartEvent startEvent;

    void Open(engine::Collider& eventArea);
    // Fades the panel out, then hides the content.
    void Close();
    InGameEvents* GetEventInfo() const { return eventInfo.get(); }
    // The start button: starts the shown area's event.
    void OnClickStartButton();

    Place PartnerPlace() const override { return Place::EventAreaScreen; }
    // Adds or removes Open and Close on the hub's area enter and exit lists.
    void SubscribeInGameManager(InGameManager& inGameManager) override;
    void UnsubscribeInGameManager(InGameManager& inGameManager) override;

    void Start() override;
    void OnDestroy() override;

private:
    bool subscribedToHub_ = false;
};
