/*
 * Creates missing lists when they are read and decides whether a new list counts as a change: by
 * content for the rewards, by CheckListClassesAreSame for the promotion codes. Flags and counters
 * go through StoreAndReport.
 */
#include "SystemsAndManagers/SaveSystem/OtherData.h"

#include "Utilities/Extensions.h"

namespace SaveSystemDataArchitecture {

namespace {

// Fills an absent slot without calling ReportChange, so a read alone marks nothing.
template <typename T>
const ValueList<T>& CreateList(ValueList<T>& stored) {
    if (!stored) stored = std::make_shared<std::vector<T>>();
    return stored;
}

// Lists of plain values compare by content.
template <typename T>
void StoreListByContent(ValueList<T>& stored, ValueList<T> value) {
    // Absent and empty count as different: null against an empty list fails both halves and is
    // reported. The test has to come before the move below, which empties value.
    bool same = (!stored && !value) || (stored && value && *stored == *value);
    if (!same) ReportChange();
    stored = std::move(value);
}

template <typename T>
void StoreListByIdentity(ValueList<T>& stored, ValueList<T> value) {
    if (!Extensions::CheckListClassesAreSame(stored, value)) ReportChange();
    // Stored even when nothing was reported, so the record takes over the caller's list object.
    stored = std::move(value);
}

}  // namespace

void OtherData::SetCanShowRateDialog(bool value) {
    StoreAndReport(canShowRateDialog_, value);
}
void OtherData::SetPlayedBefore(bool value) {
    StoreAndReport(playedBefore_, value);
}
const ValueList<FreeRewardButtonUI::RewardType>& OtherData::FreeRewardsGetted() {
    return CreateList(freeRewardsGetted_);
}
void OtherData::SetFreeRewardsGetted(ValueList<FreeRewardButtonUI::RewardType> value) {
    StoreListByContent(freeRewardsGetted_, std::move(value));
}
void OtherData::SetMainMenuViewCount(int value) {
    StoreAndReport(mainMenuViewCount_, value);
}
void OtherData::SetTotalKMInFreeDrive(int value) {
    StoreAndReport(totalKMInFreeDrive_, value);
}
const ValueList<std::string>& OtherData::TakenPromos() {
    return CreateList(takenPromos_);
}
void OtherData::SetTakenPromos(ValueList<std::string> value) {
    StoreListByIdentity(takenPromos_, std::move(value));
}

}  // namespace SaveSystemDataArchitecture
