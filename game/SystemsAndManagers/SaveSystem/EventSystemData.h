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
    const ValueList<int>& IndexesOfFoundedMysteryRewardsInCity();
    void SetIndexesOfFoundedMysteryRewardsInCity(ValueList<int> value);
    // The same for the mountain map.
    const ValueList<int>& IndexesOfFoundedMysteryRewardsInMountain();
    void SetIndexesOfFoundedMysteryRewardsInMountain(ValueList<int> value);
    int TimeEventLastUnlockedLevel() const { return timeEventLastUnlockedLevel_; }
    void SetTimeEventLastUnlockedLevel(int value);
    int ParkourEventLastUnlockedLevel() const { return parkourEventLastUnlockedLevel_; }
    void SetParkourEventLastUnlockedLevel(int value);
    int CheckpointEventLastUnlockedLevel() const { return checkpointEventLastUnlockedLevel_; }
    void SetCheckpointEventLastUnlockedLevel(int value);

    template <typename V>
    void VisitMembers(V& v) {
        v.Member(
            "IndexesOfFoundedMysteryRewardsInCity", [this] { return IndexesOfFoundedMysteryRewardsInCity(); },
            [this](auto x) { SetIndexesOfFoundedMysteryRewardsInCity(std::move(x)); });
        v.Member(
            "IndexesOfFoundedMysteryRewardsInMountain",
            [this] { return IndexesOfFoundedMysteryRewardsInMountain(); },
            [this](auto x) { SetIndexesOfFoundedMysteryRewardsInMountain(std::move(x)); });
        v.Member(
            "TimeEventLastUnlockedLevel", [this] { return TimeEventLastUnlockedLevel(); },
            [this](int x) { SetTimeEventLastUnlockedLevel(x); });
        v.Member(
            "ParkourEventLastUnlockedLevel", [this] { return ParkourEventLastUnlockedLevel(); },
            [this](int x) { SetParkourEventLastUnlockedLevel(x); });
        v.Member(
            "CheckpointEventLastUnlockedLevel", [this] { return CheckpointEventLastUnlockedLevel(); },
            [this](int x) { SetCheckpointEventLastUnlockedLevel(x); });
    }

private:
    ValueList<int> indexesOfFoundedMysteryRewardsInCity_;
    ValueList<int> indexesOfFoundedMysteryRewardsInMountain_;
    int timeEventLastUnlockedLevel_ = 0;
    int parkourEventLastUnlockedLevel_ = 0;
    int checkpointEventLastUnlockedLevel_ = 0;
};

}  // namespace SaveSystemDataArchitecture
