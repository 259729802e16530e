/*
 * Holds the found mystery rewards of two maps and the last unlocked level of three event kinds.
 * Each value lives in a wrapper, and the accessors and VisitMembers both work on that same
 * wrapper, so there is no second copy to keep in step.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SystemsAndManagers/SaveSystem/RecordValues.h"

namespace SaveSystemDataArchitecture {

// Free-drive events and the mystery rewards found.
class EventSystemData {
public:
    // Sibling indexes of the mystery rewards found on the city map, in the order found.
    const ValueList<int>& IndexesOfFoundedMysteryRewardsInCity() {
        // The list getters are not const, unlike the level getters, so a const EventSystemData can
        // give its levels but not its lists.
        return indexesOfFoundedMysteryRewardsInCity_.Get();
    }
    void SetIndexesOfFoundedMysteryRewardsInCity(ValueList<int> value) {
        // Moves the caller's pointer into the wrapper without copying the numbers.
        indexesOfFoundedMysteryRewardsInCity_.Set(std::move(value));
    }
    // The same for the mountain map.
    const ValueList<int>& IndexesOfFoundedMysteryRewardsInMountain() {
        return indexesOfFoundedMysteryRewardsInMountain_.Get();
    }
    void SetIndexesOfFoundedMysteryRewardsInMountain(ValueList<int> value) {
        indexesOfFoundedMysteryRewardsInMountain_.Set(std::move(value));
    }
    int TimeEventLastUnlockedLevel() const { return timeEventLastUnlockedLevel_.Get(); }
    void SetTimeEventLastUnlockedLevel(int value) { timeEventLastUnlockedLevel_.Set(value); }
    int ParkourEventLastUnlockedLevel() const { return parkourEventLastUnlockedLevel_.Get(); }
    void SetParkourEventLastUnlockedLevel(int value) { parkourEventLastUnlockedLevel_.Set(value); }
    int CheckpointEventLastUnlockedLevel() const { return checkpointEventLastUnlockedLevel_.Get(); }
    void SetCheckpointEventLastUnlockedLevel(int value) { checkpointEventLastUnlockedLevel_.Set(value); }

    // Visits the fields in a fixed order, each under a name given as text. That name is separate
    // from the member's identifier, so renaming a member leaves what the visitor sees unchanged.
    template <typename V>
    void VisitMembers(V& v) {
        VisitField(v, "IndexesOfFoundedMysteryRewardsInCity", indexesOfFoundedMysteryRewardsInCity_);
        VisitField(v, "IndexesOfFoundedMysteryRewardsInMountain", indexesOfFoundedMysteryRewardsInMountain_);
        VisitField(v, "TimeEventLastUnlockedLevel", timeEventLastUnlockedLevel_);
        VisitField(v, "ParkourEventLastUnlockedLevel", parkourEventLastUnlockedLevel_);
        VisitField(v, "CheckpointEventLastUnlockedLevel", checkpointEventLastUnlockedLevel_);
    }

private:
    // Both lists use the ByContent setting, so the two maps follow the same rule for what counts
    // as a change.
    ReportedList<ValueList<int>, ListChange::ByContent> indexesOfFoundedMysteryRewardsInCity_;
    ReportedList<ValueList<int>, ListChange::ByContent> indexesOfFoundedMysteryRewardsInMountain_;
    // The levels start at 0 until a setter or a visitor changes them.
    Reported<int> timeEventLastUnlockedLevel_{0};
    Reported<int> parkourEventLastUnlockedLevel_{0};
    Reported<int> checkpointEventLastUnlockedLevel_{0};
};

}  // namespace SaveSystemDataArchitecture
