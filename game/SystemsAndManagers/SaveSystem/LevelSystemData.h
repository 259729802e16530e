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
    int UnlockedDriftLevelCount() const { return unlockedDriftLevelCount_.Get(); }
    void SetUnlockedDriftLevelCount(int value) { unlockedDriftLevelCount_.Set(value); }
    int UnlockedParkingLevelCount() const { return unlockedParkingLevelCount_.Get(); }
    void SetUnlockedParkingLevelCount(int value) { unlockedParkingLevelCount_.Set(value); }

    template <typename V>
    void VisitMembers(V& v) {
        VisitField(v, "UnlockedDriftLevelCount", unlockedDriftLevelCount_);
        VisitField(v, "UnlockedParkingLevelCount", unlockedParkingLevelCount_);
    }

private:
    Reported<int> unlockedDriftLevelCount_{0};
    Reported<int> unlockedParkingLevelCount_{0};
};

}  // namespace SaveSystemDataArchitecture
