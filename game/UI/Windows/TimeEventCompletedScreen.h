#pragma once
#include <string>

#include "UI/Windows/EventCompletedScreen.h"

// The result of a finished time trial: the reward, the seconds left and the experience. It shows
// itself without the screen manager, so no other screen closes for it.
class TimeEventCompletedScreen : public ScreenBase<TimeEventCompletedScreen>,
                                 public EventCompletedScreenParts,
                                 public InGamePartner {
public:
    engine::Ref<engine::ui::CanvasGroup> timePanel;
    engine::Ref<engine::ui::Text> timeText;
    float duration = 0.75f;
    int animPositionChange = 40;
    engine::tween::Ease animEase = engine::tween::Ease::InOutQuad;

    void Open(InGameEvents::Event eventType, int reward, int expReward, const std::string& finishTimeString);
    // Hides the content; no code calls it.
    void Close();

    Place PartnerPlace() const override { return Place::TimeEventCompletedScreen; }
    // Adds or removes Open on the hub's openTimeEventCompletedScreen.
    void SubscribeInGameManager(InGameManager& inGameManager) override;
    void UnsubscribeInGameManager(InGameManager& inGameManager) override;
};
