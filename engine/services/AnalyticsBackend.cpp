#include "engine/services/AnalyticsBackend.h"

#include <atomic>

#include "engine/core/Settings.h"
#include "engine/core/StaticResets.h"
#include "engine/services/AnalyticsLog.h"

namespace engine::services {

namespace {
std::atomic<bool> crash_{false};
std::atomic<bool> collection_{false};
std::atomic<double> timeout_{1800.0};
const bool registered = [] {
    StaticResets::Add("engine.services.AnalyticsBackend", [] { AnalyticsBackend::Reset(); });
    return true;
}();
}  // namespace

std::string AnalyticsBackend::StatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    return "UnavailableOther";
}

TaskPtr AnalyticsBackend::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation) {
    const bool available = Settings::GetBool("analyticsBackendAvailable", true);
    return TaskPool::Run([available, continuation = std::move(continuation)] {
        if (continuation)
            continuation(available ? DependencyStatus::Available : DependencyStatus::UnavailableMissing);
    });
}

void AnalyticsBackend::SetCrashCollectionEnabled(bool value) {
    crash_ = value;
}
bool AnalyticsBackend::crashCollectionEnabled() {
    return crash_;
}
void AnalyticsBackend::SetAnalyticsCollectionEnabled(bool value) {
    collection_ = value;
}
bool AnalyticsBackend::analyticsCollectionEnabled() {
    return collection_;
}
void AnalyticsBackend::SetSessionTimeoutSeconds(double seconds) {
    timeout_ = seconds;
}
double AnalyticsBackend::sessionTimeoutSeconds() {
    return timeout_;
}

void AnalyticsBackend::LogEvent(const std::string& name) {
    if (!collection_) return;
    AnalyticsLog::Write(Json{{"service", "app"}, {"event", name}});
}

void AnalyticsBackend::LogEvent(const std::string& name, const std::string& parameterName,
                                const std::string& parameterValue) {
    if (!collection_) return;
    AnalyticsLog::Write(
        Json{{"service", "app"}, {"event", name}, {"params", Json{{parameterName, parameterValue}}}});
}

void AnalyticsBackend::SetUserId(const std::string& id) {
    AnalyticsLog::Write(Json{{"service", "app"}, {"userId", id}});
}

void AnalyticsBackend::SetCrashUserId(const std::string& id) {
    AnalyticsLog::Write(Json{{"service", "crash"}, {"userId", id}});
}

void AnalyticsBackend::SetUserProperty(const std::string& name, const std::string& value) {
    AnalyticsLog::Write(Json{{"service", "app"}, {"userProperty", name}, {"value", value}});
}

void AnalyticsBackend::Reset() {
    crash_ = false;
    collection_ = false;
    timeout_ = 1800.0;
}

}  // namespace engine::services
