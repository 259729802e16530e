/*
 * Reads and replaces the two mystery reward lists and the three unlocked event levels. List
 * getters go through CreateList, list setters through StoreListByContent, and level setters
 * through StoreAndReport.
 */
#include "SystemsAndManagers/SaveSystem/EventSystemData.h"

namespace SaveSystemDataArchitecture {

namespace {

// Fills the caller's own member on first read, so later reads return the same list. Creating it
// reports no change.
template <typename T>
const ValueList<T>& CreateList(ValueList<T>& stored) {
    if (!stored) stored = std::make_shared<std::vector<T>>();
    return stored;
}

// Lists of plain values compare by content.
template <typename T>
void StoreListByContent(ValueList<T>& stored, ValueList<T> value) {
    // Order counts: {1, 2} against {2, 1} is a change. So is null against an empty list, since
    // only one of them is present.
    bool same = (!stored && !value) || (stored && value && *stored == *value);
    if (!same) ReportChange();
    // Stored even when the content is equal, so the member afterwards shares the caller's list.
    stored = std::move(value);
}

}  // namespace

const ValueList<int>& EventSystemData::IndexesOfFoundedMysteryRewardsInCity() {
    return CreateList(indexesOfFoundedMysteryRewardsInCity_);
}
void EventSystemData::SetIndexesOfFoundedMysteryRewardsInCity(ValueList<int> value) {
    StoreListByContent(indexesOfFoundedMysteryRewardsInCity_, std::move(value));
}
const ValueList<int>& EventSystemData::IndexesOfFoundedMysteryRewardsInMountain() {
    return CreateList(indexesOfFoundedMysteryRewardsInMountain_);
}
void EventSystemData::SetIndexesOfFoundedMysteryRewardsInMountain(ValueList<int> value) {
    StoreListByContent(indexesOfFoundedMysteryRewardsInMountain_, std::move(value));
}
void EventSystemData::SetTimeEventLastUnlockedLevel(int value) {
    StoreAndReport(timeEventLastUnlockedLevel_, value);
}
void EventSystemData::SetParkourEventLastUnlockedLevel(int value) {
    StoreAndReport(parkourEventLastUnlockedLevel_, value);
}
void EventSystemData::SetCheckpointEventLastUnlockedLevel(int value) {
    StoreAndReport(checkpointEventLastUnlockedLevel_, value);
}

}  // namespace SaveSystemDataArchitecture
