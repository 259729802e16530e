#include "UI/Windows/EventFailScreen.h"

#include "SystemsAndManagers/InGameManager.h"

void EventFailScreen::Open() {
    StartRoutine(ShowLater());
}

engine::Routine EventFailScreen::ShowLater() {
    co_await engine::WaitForSeconds{kShowDelay};
    ShowContent(true);
}

void EventFailScreen::Close() {
    ShowContent(false);
}

void EventFailScreen::SubscribeInGameManager(InGameManager& inGameManager) {
    inGameManager.openEventFailScreen.Add(this, [this] { Open(); });
}

void EventFailScreen::UnsubscribeInGameManager(InGameManager& inGameManager) {
    inGameManager.openEventFailScreen.Remove(this);
}
