#pragma once
#include "SystemsAndManagers/InGamePartner.h"
#include "UI/Windows/InGameInterfaceBase.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

class ParkingManager;

// The parking level's heads-up interface: crashes against the crash limit and the bay count.
class ParkingInterface : public InGameInterfaceBase<ParkingInterface>, public InGamePartner {
public:
    engine::Ref<engine::ui::Text> crashCountText;
    engine::Ref<engine::ui::Text> parkingAreaNumberText;

    void Open() override;
    // "1/3".
    void ChangeNumberOfCrashText(int crashCount, int maxCrashAllowed);
    // Bays already parked out of the total: the manager counts the current bay from 0 ("0/3").
    void ChangeParkingAreaText(int parkingAreaIndex, int totalParkingAreaCount);

    void SubscribeParkingManager(ParkingManager& parkingManager);
    void UnsubscribeParkingManager(ParkingManager& parkingManager);
    Place PartnerPlace() const override { return Place::ParkingInterface; }
    // Adds or removes Open on the hub's showParkingInterface list.
    void SubscribeInGameManager(InGameManager& inGameManager) override;
    void UnsubscribeInGameManager(InGameManager& inGameManager) override;
};
