#pragma once
// A partner of the map scene's hub: a component that fills the hub's notification lists with its
// own handlers when the hub subscribes it and takes them out again when the hub unsubscribes it.
// Each partner holds one of the hub's partner places; the hub subscribes them in that order.

class InGameManager;

class InGamePartner {
public:
    // The hub's partners, in the order it subscribes them.
    enum class Place : int {
        ControllerButtons = 0,
        ParkingManager,
        ParkingLevelCompletedScreen,
        ParkingAndDriftFailScreen,
        ParkingInterface,
        DriftManager,
        DriftLevelCompletedScreen,
        DriftInterface,
        InGameEventManager,
        ParkourEventCompletedScreen,
        CheckpointEventCompletedScreen,
        TimeEventCompletedScreen,
        ParkourEventInterface,
        CheckpointEventInterface,
        TimeEventInterface,
        EventFailScreen,
        EventAreaScreen,
        TestDriveCompletedScreen,
        TestDriveInterface,
        MysteryRewardPopup,
        EventLoadingEffect,
    };
    static constexpr int kPlaceCount = 21;

    virtual ~InGamePartner() = default;
    virtual Place PartnerPlace() const = 0;
    virtual void SubscribeInGameManager(InGameManager& inGameManager) = 0;
    virtual void UnsubscribeInGameManager(InGameManager& inGameManager) = 0;
};
