/*
 * Settles what an event area pays, names its kind and keeps one area reachable for the whole
 * scene.
 */
#include "Game/InGameEvents.h"

#include <string>

#include "SystemsAndManagers/RemoteData.h"
#include "engine/core/Object.h"

namespace {
const engine::RuntimeLocal<engine::Ref<InGameEvents>> instance;
}  // namespace

InGameEvents* InGameEvents::Instance() {
    return instance.get().get();
}

void InGameEvents::Awake() {
    // While the stored reference still tests as set, a later area leaves it alone, so the order of
    // waking decides which area Instance returns.
    if (!instance.get()) instance.get() = this;
}

Cost InGameEvents::Reward() {
    if (reward) return *reward;
    if (freeDriveEvent == Event::SpeedCheckEvent) {
        // The result is not stored in reward, so the next call looks again; requiredSpeed 120
        // reads "SpeedCheckEvent_120KMH".
        const auto& row = RemoteData::Instance().EventLevelRewards().at(
            "SpeedCheckEvent_" + std::to_string(requiredSpeed) + "KMH");
        return row.Reward.value_or(Cost());
    }
    reward = Cost(999, Currency::Money);
    return *reward;
}

const char* InGameEvents::EventName(Event kind) {
    switch (kind) {
        case Event::TimeEvent:
            return "TimeEvent";
        case Event::ParkourEvent:
            return "ParkourEvent";
        case Event::CheckpointEvent:
            return "CheckpointEvent";
        case Event::SpeedCheckEvent:
            return "SpeedCheckEvent";
    }
    return "";
}
