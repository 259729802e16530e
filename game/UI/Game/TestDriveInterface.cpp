/*
 * Shows the test-drive clock between the manager's start signal and the last timer update.
 */
#include "UI/Game/TestDriveInterface.h"

#include <cmath>

#include "Game/ClockText.h"
#include "SystemsAndManagers/InGameManager.h"

void TestDriveInterface::Open(float) {
    InGameInterfaceBase::Open();
    ShowContent(true);
    if (topPanel) topPanel->SetActive(true);
}

void TestDriveInterface::UpdateTimerText(float timeLeft) {
    if (timerText) timerText->SetText(ClockText(timeLeft));
    // Truncation hides the panel below one full second: 1.0 still shows, 0.9 gives 0 and hides.
    // The second test covers -1 and below, where the truncated value is no longer 0.
    if (std::trunc(timeLeft) == 0 || timeLeft < 0) ShowContent(false);
}

void TestDriveInterface::SubscribeInGameManager(InGameManager& inGameManager) {
    inGameManager.startTestDrive.Add(this, [this](float time) { Open(time); });
    inGameManager.updateTestDriveTimer.Add(this, [this](float left) { UpdateTimerText(left); });
}

void TestDriveInterface::UnsubscribeInGameManager(InGameManager& inGameManager) {
    inGameManager.startTestDrive.Remove(this);
    inGameManager.updateTestDriveTimer.Remove(this);
}
