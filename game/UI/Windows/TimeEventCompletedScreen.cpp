/*
 * Presents a finished time trial by packing this screen's animation settings into a Style and
 * handing it, with the time panel and text, to the shared Reveal. The hub's
 * openTimeEventCompletedScreen event drives Open while the screen is subscribed.
 */
#include "UI/Windows/TimeEventCompletedScreen.h"

#include "SystemsAndManagers/InGameManager.h"
#include "engine/core/GameObject.h"

void TimeEventCompletedScreen::Open(InGameEvents::Event, int reward, int expReward,
                                    const std::string& finishTimeString) {
    // Reveal receives the content by reference, so a missing one has to end here.
    if (!content) return;
    ShowContent(true);
    Style style;
    style.timeRow = true;
    style.d = duration;
    style.rise = static_cast<float>(animPositionChange);
    style.ease = animEase;
    style.expTypedTwice = false;
    Reveal(*this, *content, style, reward, expReward, finishTimeString, timePanel.get(), timeText.get());
}

void TimeEventCompletedScreen::Close() {
    ShowContent(false);
}

void TimeEventCompletedScreen::SubscribeInGameManager(InGameManager& inGameManager) {
    inGameManager.openTimeEventCompletedScreen.Add(
        this, [this](InGameEvents::Event kind, int reward, int exp, const std::string& time) {
            Open(kind, reward, exp, time);
        });
}

void TimeEventCompletedScreen::UnsubscribeInGameManager(InGameManager& inGameManager) {
    inGameManager.openTimeEventCompletedScreen.Remove(this);
}
