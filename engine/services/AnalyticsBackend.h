#pragma once
// The app-services backend (analytics and crash reports). It is started by an asynchronous
// dependency check whose continuation runs on a worker thread; the setting
// "analyticsBackendAvailable" (default true) says whether its dependencies are found. Events are
// taken only while analytics collection is on. Everything it is asked is recorded in AnalyticsLog
// with "service": "app" (crash reports: "crash"). Safe from any thread.
#include <functional>
#include <string>

#include "engine/core/TaskPool.h"

namespace engine {
class Runtime;
}

namespace engine::services {

class AnalyticsBackend {
public:
    enum class DependencyStatus { Available, UnavailableDisabled, UnavailableMissing, UnavailableOther };
    static std::string StatusName(DependencyStatus status);

    // Checks the dependencies on a worker thread and hands the status to the continuation there.
    static TaskPtr CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation);

    static void SetCrashCollectionEnabled(bool value);
    static bool crashCollectionEnabled();
    static void SetAnalyticsCollectionEnabled(bool value);
    static bool analyticsCollectionEnabled();
    static void SetSessionTimeoutSeconds(double seconds);
    static double sessionTimeoutSeconds();

    static void LogEvent(const std::string& name);
    static void LogEvent(const std::string& name, const std::string& parameterName,
                         const std::string& parameterValue);
    static void SetUserId(const std::string& id);
    static void SetCrashUserId(const std::string& id);
    static void SetUserProperty(const std::string& name, const std::string& value);

    static void Reset();

    static void AddTo(Runtime& runtime);
};

}  // namespace engine::services
