/*
 * Routes each new daily value through StoreAndReport with the member that keeps it, so no setter
 * assigns a member itself.
 */
#include "SystemsAndManagers/SaveSystem/DailySystemsData.h"

namespace SaveSystemDataArchitecture {

void DailySystemsData::SetCollectedTodaysReward(bool value) {
    StoreAndReport(collectedTodaysReward_, value);
}
void DailySystemsData::SetTimeDifference(std::optional<int> value) {
    StoreAndReport(timeDifference_, value);
}
void DailySystemsData::SetPlayedDayCountForRewards(int value) {
    StoreAndReport(playedDayCountForRewards_, value);
}
// Taken by value and moved on, so a caller that passes a temporary causes no copy of the text.
void DailySystemsData::SetOldPlayDateForRewards(std::optional<std::string> value) {
    StoreAndReport(oldPlayDateForRewards_, std::move(value));
}
void DailySystemsData::SetOldOrActiveMissionsJson(std::optional<std::string> value) {
    StoreAndReport(oldOrActiveMissionsJson_, std::move(value));
}

}  // namespace SaveSystemDataArchitecture
