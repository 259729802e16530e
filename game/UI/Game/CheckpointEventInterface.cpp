/*
 * Runs the checkpoint event's display from the hub's open request onwards. OpenEvent fills the
 * texts, shows the content with the top panel hidden and starts the shared countdown, which swaps
 * the two panels and then reports the start. The time and checkpoint texts are fed through lists
 * of the event manager. Handlers are registered under this object's pointer, so each Add is undone
 * by a Remove with the same key.
 */
#include "UI/Game/CheckpointEventInterface.h"

#include <cmath>
#include <string>

#include "Game/InGameEventManager.h"
#include "Game/InGameEvents.h"
#include "SystemsAndManagers/InGameManager.h"
#include "SystemsAndManagers/LanguageManager.h"
#include "UI/Game/EventCountdown.h"

void CheckpointEventInterface::OpenEvent(std::function<void()> callback, InGameEvents& eventInfo) {
    // The number is stored first because ChangeLevelNumberText reads the field, both here and when
    // the language changes later, when eventInfo is no longer at hand.
    eventNumber = eventInfo.levelNumber;
    ChangeLevelNumberText();
    if (eventText) eventText->SetText(EventCountdown::Localized("checkpoint") + " EVENT");
    InGameInterfaceBase::Open();
    ShowContent(true);
    if (topPanel) topPanel->SetActive(false);
    if (startCountdownPanel) startCountdownPanel->SetActive(true);
    // The countdown finishes long after this call has returned, so the lambda holds a Ref and
    // tests it. The caller's callback runs before startEvent and does not depend on this interface
    // still existing.
    engine::Ref<CheckpointEventInterface> self(this);
    StartRoutine(EventCountdown::Run(countdownText, startCountdownPanel, topPanel, [self, callback] {
        if (callback) callback();
        if (self) self->startEvent.Invoke();
    }));
}

void CheckpointEventInterface::Close() {
    if (topPanel) topPanel->SetActive(false);
    ShowContent(false);
}

// The fraction is cut off, not rounded: 9.99 shows "9" and 0.5 already shows "0".
void CheckpointEventInterface::ChangeTimeText(float time) {
    if (timeCountdownText) timeCountdownText->SetText(std::to_string(static_cast<int>(std::trunc(time))));
}

void CheckpointEventInterface::ChangeCheckpointText(int currentCheckpoint, int totalCheckpoint) {
    if (checkpointsCountText)
        checkpointsCountText->SetText(std::to_string(currentCheckpoint) + "/" +
                                      std::to_string(totalCheckpoint));
}

void CheckpointEventInterface::ChangeLevelNumberText() {
    if (levelNumberText) levelNumberText->SetText(EventCountdown::LevelNumberText(eventNumber));
}

void CheckpointEventInterface::SubscribeInGameEventManager(InGameEventManager& inGameEventManager) {
    inGameEventManager.changeTimeTextCheckpointEvent.Add(this, [this](float time) { ChangeTimeText(time); });
    inGameEventManager.changeCheckpointsText.Add(
        this, [this](int current, int total) { ChangeCheckpointText(current, total); });
}

void CheckpointEventInterface::UnsubscribeInGameEventManager(InGameEventManager& inGameEventManager) {
    inGameEventManager.changeTimeTextCheckpointEvent.Remove(this);
    inGameEventManager.changeCheckpointsText.Remove(this);
}

void CheckpointEventInterface::SubscribeInGameManager(InGameManager& inGameManager) {
    inGameManager.openCheckpointInterface.Add(
        this,
        [this](std::function<void()> callback, InGameEvents& info) { OpenEvent(std::move(callback), info); });
}

void CheckpointEventInterface::UnsubscribeInGameManager(InGameManager& inGameManager) {
    inGameManager.openCheckpointInterface.Remove(this);
}

void CheckpointEventInterface::Start() {
    if (InGameEventManager* events = InGameEventManager::Instance())
        events->SubscribeCheckpointInterface(*this);
    LanguageManager::OnChangedLanguage.Add(this, [this] { ChangeLevelNumberText(); });
}

void CheckpointEventInterface::OnDestroy() {
    if (InGameEventManager* events = InGameEventManager::Instance())
        events->UnsubscribeCheckpointInterface(*this);
    // The language list is static and its handler captures a raw this, so it must be removed even
    // when there is no event manager any more.
    LanguageManager::OnChangedLanguage.Remove(this);
}
