/*
 * Declares a panel driven from outside through one subscription: the manager hands over the event,
 * Open reads it, and no reference to it is kept in a field here. Both text references may be left
 * unset.
 */
#pragma once
#include "SystemsAndManagers/InGamePartner.h"
#include "UI/Windows/InGameInterfaceBase.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

class InGameEvents;

// The parkour event's heads-up interface: the event's level number and title, no countdown.
class ParkourEventInterface : public InGameInterfaceBase<ParkourEventInterface>, public InGamePartner {
public:
    engine::Ref<engine::ui::Text> levelNumberText;
    engine::Ref<engine::ui::Text> eventTypeText;

    void Open(InGameEvents& eventInfo);

    Place PartnerPlace() const override { return Place::ParkourEventInterface; }
    void SubscribeInGameManager(InGameManager& inGameManager) override;
    void UnsubscribeInGameManager(InGameManager& inGameManager) override;
};
