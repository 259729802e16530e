#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SystemsAndManagers/SaveSystem/RecordValues.h"

namespace SaveSystemDataArchitecture {

// State of the daily rewards and the daily missions.
class DailySystemsData {
public:
    bool CollectedTodaysReward() const { return collectedTodaysReward_.Get(); }
    void SetCollectedTodaysReward(bool value) { collectedTodaysReward_.Set(value); }
    // Whole hours between the device's clock and the date server's; absent until measured.
    std::optional<int> TimeDifference() const { return timeDifference_.Get(); }
    void SetTimeDifference(std::optional<int> value) { timeDifference_.Set(value); }
    // Day reached in the daily-reward calendar.
    int PlayedDayCountForRewards() const { return playedDayCountForRewards_.Get(); }
    void SetPlayedDayCountForRewards(int value) { playedDayCountForRewards_.Set(value); }
    // Date of the last daily-reward check ("yyyy-MM-dd").
    const std::optional<std::string>& OldPlayDateForRewards() const { return oldPlayDateForRewards_.Get(); }
    void SetOldPlayDateForRewards(std::optional<std::string> value) {
        oldPlayDateForRewards_.Set(std::move(value));
    }
    // JSON text of the current daily missions.
    const std::optional<std::string>& OldOrActiveMissionsJson() const {
        return oldOrActiveMissionsJson_.Get();
    }
    void SetOldOrActiveMissionsJson(std::optional<std::string> value) {
        oldOrActiveMissionsJson_.Set(std::move(value));
    }

    template <typename V>
    void VisitMembers(V& v) {
        VisitField(v, "CollectedTodaysReward", collectedTodaysReward_);
        VisitField(v, "TimeDifference", timeDifference_);
        VisitField(v, "PlayedDayCountForRewards", playedDayCountForRewards_);
        VisitField(v, "OldPlayDateForRewards", oldPlayDateForRewards_);
        VisitField(v, "OldOrActiveMissionsJson", oldOrActiveMissionsJson_);
    }

private:
    Reported<bool> collectedTodaysReward_{false};
    Reported<std::optional<int>> timeDifference_;
    Reported<int> playedDayCountForRewards_{0};
    Reported<std::optional<std::string>> oldPlayDateForRewards_;
    Reported<std::optional<std::string>> oldOrActiveMissionsJson_;
};

}  // namespace SaveSystemDataArchitecture
