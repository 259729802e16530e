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
    bool CanShowRateDialog() const { return canShowRateDialog_; }
    void SetCanShowRateDialog(bool value);
    // First-run data has been written.
    bool PlayedBefore() const { return playedBefore_; }
    void SetPlayedBefore(bool value);
    // Kinds of free social reward already taken.
    const ValueList<FreeRewardButtonUI::RewardType>& FreeRewardsGetted();
    void SetFreeRewardsGetted(ValueList<FreeRewardButtonUI::RewardType> value);
    int MainMenuViewCount() const { return mainMenuViewCount_; }
    void SetMainMenuViewCount(int value);
    int TotalKMInFreeDrive() const { return totalKMInFreeDrive_; }
    void SetTotalKMInFreeDrive(int value);
    // Promotion codes already redeemed, as typed.
    const ValueList<std::string>& TakenPromos();
    void SetTakenPromos(ValueList<std::string> value);

    template <typename V>
    void VisitMembers(V& v) {
        v.Member(
            "CanShowRateDialog", [this] { return CanShowRateDialog(); },
            [this](bool x) { SetCanShowRateDialog(x); });
        v.Member(
            "PlayedBefore", [this] { return PlayedBefore(); }, [this](bool x) { SetPlayedBefore(x); });
        v.Member(
            "FreeRewardsGetted", [this] { return FreeRewardsGetted(); },
            [this](auto x) { SetFreeRewardsGetted(std::move(x)); });
        v.Member(
            "MainMenuViewCount", [this] { return MainMenuViewCount(); },
            [this](int x) { SetMainMenuViewCount(x); });
        v.Member(
            "TotalKMInFreeDrive", [this] { return TotalKMInFreeDrive(); },
            [this](int x) { SetTotalKMInFreeDrive(x); });
        v.Member(
            "TakenPromos", [this] { return TakenPromos(); },
            [this](auto x) { SetTakenPromos(std::move(x)); });
    }

private:
    bool canShowRateDialog_ = true;
    bool playedBefore_ = false;
    ValueList<FreeRewardButtonUI::RewardType> freeRewardsGetted_;
    int mainMenuViewCount_ = 0;
    int totalKMInFreeDrive_ = 0;
    ValueList<std::string> takenPromos_;
};

}  // namespace SaveSystemDataArchitecture
