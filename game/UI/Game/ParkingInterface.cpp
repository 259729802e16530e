/*
 * Shows the parking level's two counters as "current/total" texts. The in-game manager triggers
 * the opening and the parking manager supplies the numbers, through two separate pairs of
 * subscribe and unsubscribe methods. The listeners are registered with this panel as their key,
 * and the matching unsubscribe method removes them by that key, so it must be given the same
 * manager.
 */
#include "UI/Game/ParkingInterface.h"

#include <string>

#include "Game/ParkingManager.h"
#include "SystemsAndManagers/InGameManager.h"

// Writes neither counter: they keep their last text until the parking manager raises the matching
// delegate.
void ParkingInterface::Open() {
    InGameInterfaceBase::Open();
    ShowContent(true);
}

void ParkingInterface::ChangeNumberOfCrashText(int crashCount, int maxCrashAllowed) {
    if (crashCountText)
        crashCountText->SetText(std::to_string(crashCount) + "/" + std::to_string(maxCrashAllowed));
}

void ParkingInterface::ChangeParkingAreaText(int parkingAreaIndex, int totalParkingAreaCount) {
    if (parkingAreaNumberText)
        parkingAreaNumberText->SetText(std::to_string(parkingAreaIndex) + "/" +
                                       std::to_string(totalParkingAreaCount));
}

void ParkingInterface::SubscribeParkingManager(ParkingManager& parkingManager) {
    parkingManager.changeParkingAreaText.Add(
        this, [this](int area, int total) { ChangeParkingAreaText(area, total); });
    parkingManager.changeCrashCountText.Add(
        this, [this](int count, int max) { ChangeNumberOfCrashText(count, max); });
}

void ParkingInterface::UnsubscribeParkingManager(ParkingManager& parkingManager) {
    parkingManager.changeParkingAreaText.Remove(this);
    parkingManager.changeCrashCountText.Remove(this);
}

void ParkingInterface::SubscribeInGameManager(InGameManager& inGameManager) {
    inGameManager.showParkingInterface.Add(this, [this] { Open(); });
}

void ParkingInterface::UnsubscribeInGameManager(InGameManager& inGameManager) {
    inGameManager.showParkingInterface.Remove(this);
}
