/*
 * Stands in for the app-services backend by keeping its switches in the current runtime and
 * turning requests into AnalyticsLog records. The collection switch gates LogEvent alone; user ids
 * and properties are recorded whatever it says. Collection starts off, so events logged before it
 * is switched on are lost, not queued.
 */
#include "engine/services/AnalyticsBackend.h"

#include <atomic>

#include "engine/core/Runtime.h"
#include "engine/core/Settings.h"
#include "engine/services/AnalyticsLog.h"

namespace engine::services {

namespace {
// Each value is atomic by itself, but nothing ties the three together: a thread reading during
// Reset may see some old and some new. The crash switch and the timeout are only stored and given
// back here.
struct AnalyticsBackendSwitches : Facility {
    std::atomic<bool> crash{false};
    std::atomic<bool> collection{false};
    std::atomic<double> timeout{1800.0};
};

AnalyticsBackendSwitches& S() {
    return Runtime::Current().Get<AnalyticsBackendSwitches>();
}
}  // namespace

void AnalyticsBackend::AddTo(Runtime& runtime) {
    runtime.Add<AnalyticsBackendSwitches>();
}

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
    // Reached only by a value outside the enum, such as one cast from an integer.
    return "UnavailableOther";
}

TaskPtr AnalyticsBackend::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation) {
    // Read on the calling thread and captured by value, so the worker needs no access to the
    // settings and a later change does not alter this check.
    const bool available = Settings::GetBool("analyticsBackendAvailable", true);
    return TaskPool::Run([available, continuation = std::move(continuation)] {
        // An empty std::function would throw when called; without a continuation the task just
        // ends.
        if (continuation)
            continuation(available ? DependencyStatus::Available : DependencyStatus::UnavailableMissing);
    });
}

void AnalyticsBackend::SetCrashCollectionEnabled(bool value) {
    S().crash = value;
}
bool AnalyticsBackend::crashCollectionEnabled() {
    return S().crash;
}
void AnalyticsBackend::SetAnalyticsCollectionEnabled(bool value) {
    S().collection = value;
}
bool AnalyticsBackend::analyticsCollectionEnabled() {
    return S().collection;
}
void AnalyticsBackend::SetSessionTimeoutSeconds(double seconds) {
    S().timeout = seconds;
}
double AnalyticsBackend::sessionTimeoutSeconds() {
    return S().timeout;
}

void AnalyticsBackend::LogEvent(const std::string& name) {
    // The name is not checked, so unlike Analytics::CustomEvent an empty one is recorded.
    if (!S().collection) return;
    AnalyticsLog::Write(Json{{"service", "app"}, {"event", name}});
}

void AnalyticsBackend::LogEvent(const std::string& name, const std::string& parameterName,
                                const std::string& parameterValue) {
    if (!S().collection) return;
    AnalyticsLog::Write(
        Json{{"service", "app"}, {"event", name}, {"params", Json{{parameterName, parameterValue}}}});
}

void AnalyticsBackend::SetUserId(const std::string& id) {
    AnalyticsLog::Write(Json{{"service", "app"}, {"userId", id}});
}

void AnalyticsBackend::SetCrashUserId(const std::string& id) {
    // Written even while crash collection is off; the "crash" service name tells it from the user
    // id above.
    AnalyticsLog::Write(Json{{"service", "crash"}, {"userId", id}});
}

void AnalyticsBackend::SetUserProperty(const std::string& name, const std::string& value) {
    AnalyticsLog::Write(Json{{"service", "app"}, {"userProperty", name}, {"value", value}});
}

void AnalyticsBackend::Reset() {
    S().crash = false;
    S().collection = false;
    // Must match the initial value in AnalyticsBackendSwitches, so that a reset equals a fresh
    // start.
    S().timeout = 1800.0;
}

}  // namespace engine::services
