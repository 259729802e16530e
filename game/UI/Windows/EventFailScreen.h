#pragma once
#include "SystemsAndManagers/InGamePartner.h"
#include "UI/Windows/ScreenBase.h"
#include "engine/core/Routine.h"

// Shown when a time trial or checkpoint race runs out of time; its buttons (restart, leave) are
// served by the in-game screen buttons.
class EventFailScreen : public ScreenBase<EventFailScreen>, public InGamePartner {
public:
    // Game seconds between the failure and the screen.
    static constexpr float kShowDelay = 0.48f;

    // Shows the content after the delay, without the screen manager.
    void Open();
    void Close();

    Place PartnerPlace() const override { return Place::EventFailScreen; }
    void SubscribeInGameManager(InGameManager& inGameManager) override;
    void UnsubscribeInGameManager(InGameManager& inGameManager) override;

private:
    engine::Routine ShowLater();
};
