/*
 * Gates custom events on a switch held by the current runtime and passes those taken to
 * AnalyticsLog as JSON. The switches are atomic, so threads may flip and read them without a lock.
 */
#include "engine/services/Analytics.h"

#include <atomic>

#include "engine/core/Runtime.h"
#include "engine/services/AnalyticsLog.h"

namespace engine::services {

namespace {
struct AnalyticsSwitches : Facility {
    std::atomic<bool> enabled{false};
    // Only stored and given back here; it does not affect which events are taken.
    std::atomic<bool> deviceStats{false};
};

AnalyticsSwitches& S() {
    return Runtime::Current().Get<AnalyticsSwitches>();
}
}  // namespace

void Analytics::AddTo(Runtime& runtime) {
    runtime.Add<AnalyticsSwitches>();
}

bool Analytics::enabled() {
    return S().enabled;
}
void Analytics::SetEnabled(bool value) {
    S().enabled = value;
}
bool Analytics::deviceStatsEnabled() {
    return S().deviceStats;
}
void Analytics::SetDeviceStatsEnabled(bool value) {
    S().deviceStats = value;
}

bool Analytics::CustomEvent(const std::string& name) {
    return CustomEvent(name, {});
}

bool Analytics::CustomEvent(const std::string& name, const std::map<std::string, std::string>& parameters) {
    if (!S().enabled || name.empty()) return false;
    Json record{{"service", "engine"}, {"event", name}};
    // An event without parameters has no "params" key at all. With level = 3, the event "win"
    // becomes {"service": "engine", "event": "win", "params": {"level": "3"}}; values stay
    // strings.
    if (!parameters.empty()) {
        Json params = Json::object();
        for (auto& [k, v] : parameters) params[k] = v;
        record["params"] = params;
    }
    AnalyticsLog::Write(record);
    return true;
}

void Analytics::Reset() {
    S().enabled = false;
    S().deviceStats = false;
}

}  // namespace engine::services
