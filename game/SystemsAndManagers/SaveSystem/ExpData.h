#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SystemsAndManagers/SaveSystem/RecordValues.h"

namespace SaveSystemDataArchitecture {

// Experience points of the player.
class ExpData {
public:
    // Experience earned in total.
    int TotalExp() const { return totalExp_.Get(); }
    void SetTotalExp(int value) { totalExp_.Set(value); }
    // Experience inside the current player level.
    int CurrentExp() const { return currentExp_.Get(); }
    void SetCurrentExp(int value) { currentExp_.Set(value); }
    // Experience the current level needs before the next one.
    int NextLevelExp() const { return nextLevelExp_.Get(); }
    void SetNextLevelExp(int value) { nextLevelExp_.Set(value); }

    template <typename V>
    void VisitMembers(V& v) {
        VisitField(v, "TotalExp", totalExp_);
        VisitField(v, "CurrentExp", currentExp_);
        VisitField(v, "NextLevelExp", nextLevelExp_);
    }

private:
    Reported<int> totalExp_{0};
    Reported<int> currentExp_{0};
    Reported<int> nextLevelExp_{0};
};

}  // namespace SaveSystemDataArchitecture
