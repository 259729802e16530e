/*
 * Keeps flags, counters and two lists in wrappers that compare a new value with the stored one and
 * call ReportChange when it differs. The two lists use different rules for that, so the way a
 * caller updates them decides whether a change is noticed.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SystemsAndManagers/SaveSystem/RecordValues.h"
#include "UI/MainMenu/FreeRewardButtonUI.h"

namespace SaveSystemDataArchitecture {

// Miscellaneous flags, counters and lists.
class OtherData {
public:
    // The rate-us popup may still be offered.
    bool CanShowRateDialog() const { return canShowRateDialog_.Get(); }
    void SetCanShowRateDialog(bool value) { canShowRateDialog_.Set(value); }
    // First-run data has been written.
    bool PlayedBefore() const { return playedBefore_.Get(); }
    void SetPlayedBefore(bool value) { playedBefore_.Set(value); }
    // Kinds of free social reward already taken.
    const ValueList<FreeRewardButtonUI::RewardType>& FreeRewardsGetted() { return freeRewardsGetted_.Get(); }
    void SetFreeRewardsGetted(ValueList<FreeRewardButtonUI::RewardType> value) {
        freeRewardsGetted_.Set(std::move(value));
    }
    int MainMenuViewCount() const { return mainMenuViewCount_.Get(); }
    // Takes the new total, not a step: a caller that read 4 sets 5, which reports one change.
    void SetMainMenuViewCount(int value) { mainMenuViewCount_.Set(value); }
    int TotalKMInFreeDrive() const { return totalKMInFreeDrive_.Get(); }
    void SetTotalKMInFreeDrive(int value) { totalKMInFreeDrive_.Set(value); }
    // Promotion codes already redeemed, as typed.
    const ValueList<std::string>& TakenPromos() { return takenPromos_.Get(); }
    void SetTakenPromos(ValueList<std::string> value) { takenPromos_.Set(std::move(value)); }

    template <typename V>
    void VisitMembers(V& v) {
        VisitField(v, "CanShowRateDialog", canShowRateDialog_);
        VisitField(v, "PlayedBefore", playedBefore_);
        VisitField(v, "FreeRewardsGetted", freeRewardsGetted_);
        VisitField(v, "MainMenuViewCount", mainMenuViewCount_);
        VisitField(v, "TotalKMInFreeDrive", totalKMInFreeDrive_);
        VisitField(v, "TakenPromos", takenPromos_);
    }

private:
    // A record whose JSON lacks this key keeps true.
    Reported<bool> canShowRateDialog_{true};
    Reported<bool> playedBefore_{false};
    // A rebuilt list with equal rewards is no change. To add a reward, copy the list, append and
    // set the copy: appending to the held list and setting it back compares it with itself and
    // reports nothing.
    ReportedList<ValueList<FreeRewardButtonUI::RewardType>, ListChange::ByContent> freeRewardsGetted_;
    Reported<int> mainMenuViewCount_{0};
    Reported<int> totalKMInFreeDrive_{0};
    // Uses the default identity rule, so a copied list is reported even when its codes are equal,
    // unless both lists are empty.
    ReportedList<ValueList<std::string>> takenPromos_;
};

}  // namespace SaveSystemDataArchitecture
