#include "engine/services/Analytics.h"

#include <atomic>

#include "engine/core/StaticResets.h"
#include "engine/services/AnalyticsLog.h"

namespace engine::services {

namespace {
std::atomic<bool> enabled_{false};
std::atomic<bool> deviceStats_{false};
const bool registered = [] {
    StaticResets::Add("engine.services.Analytics", [] { Analytics::Reset(); });
    return true;
}();
}  // namespace

bool Analytics::enabled() {
    return enabled_;
}
void Analytics::SetEnabled(bool value) {
    enabled_ = value;
}
bool Analytics::deviceStatsEnabled() {
    return deviceStats_;
}
void Analytics::SetDeviceStatsEnabled(bool value) {
    deviceStats_ = value;
}

bool Analytics::CustomEvent(const std::string& name) {
    return CustomEvent(name, {});
}

bool Analytics::CustomEvent(const std::string& name, const std::map<std::string, std::string>& parameters) {
    if (!enabled_ || name.empty()) return false;
    Json record{{"service", "engine"}, {"event", name}};
    if (!parameters.empty()) {
        Json params = Json::object();
        for (auto& [k, v] : parameters) params[k] = v;
        record["params"] = params;
    }
    AnalyticsLog::Write(record);
    return true;
}

void Analytics::Reset() {
    enabled_ = false;
    deviceStats_ = false;
}

}  // namespace engine::services
