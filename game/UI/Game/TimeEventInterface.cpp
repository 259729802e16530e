/*
 * Runs the time-trial panel from the start countdown to its closing. The in-game manager opens it,
 * and the event manager then sends the time and the close signal. Start registers with the event
 * manager and the language delegate, and OnDestroy undoes both.
 */
#include "UI/Game/TimeEventInterface.h"

#include <cmath>
#include <string>

#include "Game/InGameEventManager.h"
#include "Game/InGameEvents.h"
#include "SystemsAndManagers/InGameManager.h"
#include "SystemsAndManagers/LanguageManager.h"
#include "UI/Game/EventCountdown.h"

void TimeEventInterface::Open(std::function<void()> callback, InGameEvents& eventInfo) {
    // Stored before the text is built, because ChangeLevelNumberText reads the field and not the
    // event. The language listener relies on the same field later.
    eventNumber = eventInfo.levelNumber;
    ChangeLevelNumberText();
    if (eventText) eventText->SetText(EventCountdown::Localized("timeTrial"));
    InGameInterfaceBase::Open();
    ShowContent(true);
    if (topPanel) topPanel->SetActive(false);
    if (countdownPanel) countdownPanel->SetActive(true);
    engine::Ref<InGameEvents> info(&eventInfo);
    engine::Ref<TimeEventInterface> self(this);
    // The routine outlives this call, so it holds references to the panel and the event and tests
    // them at the end. The caller's callback runs first, and startEvent is raised after it,
    // provided both still exist.
    StartRoutine(EventCountdown::Run(countdownText, countdownPanel, topPanel, [self, info, callback] {
        if (callback) callback();
        if (self && info) self->startEvent.Invoke(*info);
    }));
}

void TimeEventInterface::Close() {
    ShowContent(false);
}

void TimeEventInterface::ChangeTimeText(float time) {
    // 12.9 is shown as "12".
    if (timeCountdownText) timeCountdownText->SetText(std::to_string(static_cast<int>(std::trunc(time))));
}

void TimeEventInterface::ChangeLevelNumberText() {
    if (levelNumberText) levelNumberText->SetText(EventCountdown::LevelNumberText(eventNumber));
}

void TimeEventInterface::SubscribeInGameEventManager(InGameEventManager& inGameEventManager) {
    inGameEventManager.changeTimeTextTimeEvent.Add(this, [this](float time) { ChangeTimeText(time); });
    inGameEventManager.closeTimeInterface.Add(this, [this] { Close(); });
}

void TimeEventInterface::UnsubscribeInGameEventManager(InGameEventManager& inGameEventManager) {
    inGameEventManager.changeTimeTextTimeEvent.Remove(this);
    inGameEventManager.closeTimeInterface.Remove(this);
}

void TimeEventInterface::SubscribeInGameManager(InGameManager& inGameManager) {
    inGameManager.openTimeInterface.Add(this, [this](std::function<void()> callback, InGameEvents& info) {
        Open(std::move(callback), info);
    });
}

void TimeEventInterface::UnsubscribeInGameManager(InGameManager& inGameManager) {
    inGameManager.openTimeInterface.Remove(this);
}

void TimeEventInterface::Start() {
    if (InGameEventManager* events = InGameEventManager::Instance())
        events->SubscribeTimeEventInterface(*this);
    isStarted = true;
    LanguageManager::OnChangedLanguage.Add(this, [this] { ChangeLevelNumberText(); });
}

void TimeEventInterface::OnDestroy() {
    // An object destroyed before its Start ran has registered nothing, so there is nothing to
    // remove.
    if (!isStarted) return;
    if (InGameEventManager* events = InGameEventManager::Instance())
        events->UnsubscribeTimeEventInterface(*this);
    isStarted = false;
    LanguageManager::OnChangedLanguage.Remove(this);
}
