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
    int TotalExp() const { return totalExp_; }
    void SetTotalExp(int value);
    // Experience inside the current player level.
    int CurrentExp() const { return currentExp_; }
    void SetCurrentExp(int value);
    // Experience the current level needs before the next one.
    int NextLevelExp() const { return nextLevelExp_; }
    void SetNextLevelExp(int value);

    template <typename V>
    void VisitMembers(V& v) {
        v.Member(
            "TotalExp", [this] { return TotalExp(); }, [this](int x) { SetTotalExp(x); });
        v.Member(
            "CurrentExp", [this] { return CurrentExp(); }, [this](int x) { SetCurrentExp(x); });
        v.Member(
            "NextLevelExp", [this] { return NextLevelExp(); }, [this](int x) { SetNextLevelExp(x); });
    }

private:
    int totalExp_ = 0;
    int currentExp_ = 0;
    int nextLevelExp_ = 0;
};

}  // namespace SaveSystemDataArchitecture
