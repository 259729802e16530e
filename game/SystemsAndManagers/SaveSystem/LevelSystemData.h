#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SystemsAndManagers/SaveSystem/RecordValues.h"

namespace SaveSystemDataArchitecture {

// The highest unlocked parking and drift levels.
class LevelSystemData {
public:
    // Drift level n is unlocked when n is at most this.
    int UnlockedDriftLevelCount() const { return unlockedDriftLevelCount_; }
    void SetUnlockedDriftLevelCount(int value);
    int UnlockedParkingLevelCount() const { return unlockedParkingLevelCount_; }
    void SetUnlockedParkingLevelCount(int value);

    template <typename V>
    void VisitMembers(V& v) {
        v.Member(
            "UnlockedDriftLevelCount", [this] { return UnlockedDriftLevelCount(); },
            [this](int x) { SetUnlockedDriftLevelCount(x); });
        v.Member(
            "UnlockedParkingLevelCount", [this] { return UnlockedParkingLevelCount(); },
            [this](int x) { SetUnlockedParkingLevelCount(x); });
    }

private:
    int unlockedDriftLevelCount_ = 0;
    int unlockedParkingLevelCount_ = 0;
};

}  // namespace SaveSystemDataArchitecture
