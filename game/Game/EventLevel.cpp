/*
 * Looks up a level's payout by its id; an entry without a reward gives a default Cost.
 */
#include "Game/EventLevel.h"

#include "SystemsAndManagers/RemoteData.h"

Cost EventLevel::EventReward() const {
    return RemoteData::Instance().EventLevelRewards().at(id).Reward.value_or(Cost());
}

int EventLevel::EventEXP() const {
    return RemoteData::Instance().EventLevelRewards().at(id).ExpReward;
}
