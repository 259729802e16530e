/*
 * Shows and hides the event prompt as the in-game manager reports the car entering and leaving an
 * event area. Start registers the screen with the manager, whose enter and exit lists then call
 * Open and Close. Open keeps the area's event in eventInfo, which the start button later passes to
 * startEvent.
 */
#include "UI/Windows/EventAreaScreen.h"

#include <string>

#include "SystemsAndManagers/InGameManager.h"
#include "SystemsAndManagers/LanguageManager.h"
#include "UI/Windows/InGameScreenButtons.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"

namespace {
// Without a language manager the key itself is shown.
std::string Localized(const std::string& key) {
    LanguageManager* language = LanguageManager::Instance();
    return language ? language->GetValue(key) : key;
}

// The panel that fades is the first child of the content. Callers must handle null, which comes
// back for missing or childless content.
engine::ui::CanvasGroup* PanelOf(const engine::Ref<engine::GameObject>& content) {
    if (!content || content->transform().childCount() == 0) return nullptr;
    return content->transform().GetChild(0)->gameObject().GetComponent<engine::ui::CanvasGroup>();
}
}  // namespace

void EventAreaScreen::Open(engine::Collider& eventArea) {
    ScreenBase::Open();
    eventInfo = eventArea.GetComponent<InGameEvents>();
    // A restart from the result, fail or pause screen starts this area's event again.
    if (auto* screenButtons = engine::FindObjectOfType<InGameScreenButtons>(true))
        screenButtons->restartEventInfo = eventInfo;
    ShowContent(true);
    if (auto* panel = PanelOf(content)) {
        // A fade-out may still be running when the car comes back into an area, so it is stopped
        // before the fade-in begins.
        engine::tween::Kill(*panel);
        engine::tween::Fade(*panel, 1, kFade);
    }
    if (!eventInfo) return;
    using Event = InGameEvents::Event;
    const char* name = nullptr;
    const char* description = nullptr;
    switch (eventInfo->freeDriveEvent) {
        case Event::TimeEvent:
            name = "timeTrial";
            description = "timeModeDescription";
            break;
        case Event::ParkourEvent:
            name = "parkour";
            description = "parkourModeDescription";
            break;
        case Event::CheckpointEvent:
            name = "checkpoint";
            description = "checkpointModeDescription";
            break;
        // This kind has no text keys: name and description stay null and their two texts are left
        // alone, while the rewards below are still written.
        case Event::SpeedCheckEvent:
            break;
    }
    if (name && eventNameText) eventNameText->SetText(Localized(name));
    if (description && eventInfoText) eventInfoText->SetText(Localized(description));
    if (eventCashRewardText) eventCashRewardText->SetText(std::to_string(eventInfo->Reward().price));
    if (eventExpRewardText) eventExpRewardText->SetText(std::to_string(eventInfo->expReward));
}

void EventAreaScreen::Close() {
    auto* panel = PanelOf(content);
    // With no panel there is nothing to fade, so the content is hidden at once.
    if (!panel) {
        ShowContent(false);
        return;
    }
    engine::tween::Kill(*panel);
    // The fade can outlast the screen, so its completion goes through a reference that is tested
    // first.
    engine::Ref<EventAreaScreen> self(this);
    engine::tween::Fade(*panel, 0, kFade).OnComplete([self] {
        if (self) self->ShowContent(false);
    });
}

void EventAreaScreen::OnClickStartButton() {
    if (startEvent.size() == 0 || !eventInfo) return;
    startEvent.Invoke(*eventInfo, nullptr);
}

void EventAreaScreen::SubscribeInGameManager(InGameManager& inGameManager) {
    // Both handlers are added under this object as their key, which is what the removal below uses
    // to find them.
    inGameManager.onEnterEventArea.Add(this, [this](engine::Collider& area) { Open(area); });
    inGameManager.onExitEventArea.Add(this, [this] { Close(); });
}

void EventAreaScreen::UnsubscribeInGameManager(InGameManager& inGameManager) {
    inGameManager.onEnterEventArea.Remove(this);
    inGameManager.onExitEventArea.Remove(this);
}

void EventAreaScreen::Start() {
    if (auto* hub = InGameManager::Instance()) {
        hub->SubscribeEventAreaScreen(*this);
        subscribedToHub_ = true;
    }
}

void EventAreaScreen::OnDestroy() {
    // A screen that found no manager in Start has nothing to undo here.
    if (!subscribedToHub_) return;
    if (auto* hub = InGameManager::Instance()) hub->UnsubscribeEventAreaScreen(*this);
    subscribedToHub_ = false;
}
