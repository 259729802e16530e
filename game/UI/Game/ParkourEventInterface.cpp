/*
 * Opens the parkour panel when the in-game manager raises openParkourInterface. Both texts are
 * written in Open from the event passed in, and content is shown before they are set; a missing
 * text reference is skipped.
 */
#include "UI/Game/ParkourEventInterface.h"

#include "Game/InGameEvents.h"
#include "SystemsAndManagers/InGameManager.h"
#include "UI/Game/EventCountdown.h"

void ParkourEventInterface::Open(InGameEvents& eventInfo) {
    InGameInterfaceBase::Open();
    ShowContent(true);
    if (levelNumberText) levelNumberText->SetText(EventCountdown::LevelNumberText(eventInfo.levelNumber));
    if (eventTypeText) eventTypeText->SetText(EventCountdown::Localized("parkour") + " EVENT");
}

void ParkourEventInterface::SubscribeInGameManager(InGameManager& inGameManager) {
    inGameManager.openParkourInterface.Add(this, [this](InGameEvents& info) { Open(info); });
}

void ParkourEventInterface::UnsubscribeInGameManager(InGameManager& inGameManager) {
    inGameManager.openParkourInterface.Remove(this);
}
