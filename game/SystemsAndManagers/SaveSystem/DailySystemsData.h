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
    bool CollectedTodaysReward() const { return collectedTodaysReward_; }
    void SetCollectedTodaysReward(bool value);
    // Whole hours between the device's clock and the date server's; absent until measured.
    std::optional<int> TimeDifference() const { return timeDifference_; }
    void SetTimeDifference(std::optional<int> value);
    // Day reached in the daily-reward calendar.
    int PlayedDayCountForRewards() const { return playedDayCountForRewards_; }
    void SetPlayedDayCountForRewards(int value);
    // Date of the last daily-reward check ("yyyy-MM-dd").
    const std::optional<std::string>& OldPlayDateForRewards() const { return oldPlayDateForRewards_; }
    void SetOldPlayDateForRewards(std::optional<std::string> value);
    // JSON text of the current daily missions.
    const std::optional<std::string>& OldOrActiveMissionsJson() const { return oldOrActiveMissionsJson_; }
    void SetOldOrActiveMissionsJson(std::optional<std::string> value);

    template <typename V>
    void VisitMembers(V& v) {
        v.Member(
            "CollectedTodaysReward", [this] { return CollectedTodaysReward(); },
            [this](bool x) { SetCollectedTodaysReward(x); });
        v.Member(
            "TimeDifference", [this] { return TimeDifference(); },
            [this](std::optional<int> x) { SetTimeDifference(x); });
        v.Member(
            "PlayedDayCountForRewards", [this] { return PlayedDayCountForRewards(); },
            [this](int x) { SetPlayedDayCountForRewards(x); });
        v.Member(
            "OldPlayDateForRewards", [this] { return OldPlayDateForRewards(); },
            [this](std::optional<std::string> x) { SetOldPlayDateForRewards(std::move(x)); });
        v.Member(
            "OldOrActiveMissionsJson", [this] { return OldOrActiveMissionsJson(); },
            [this](std::optional<std::string> x) { SetOldOrActiveMissionsJson(std::move(x)); });
    }

private:
    bool collectedTodaysReward_ = false;
    std::optional<int> timeDifference_;
    int playedDayCountForRewards_ = 0;
    std::optional<std::string> oldPlayDateForRewards_;
    std::optional<std::string> oldOrActiveMissionsJson_;
};

}  // namespace SaveSystemDataArchitecture
