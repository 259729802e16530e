#pragma once
// The engine's own analytics service: custom events by name, with or without a set of parameters.
// Off until switched on; events sent while it is off are dropped. Recorded in AnalyticsLog with
// "service": "engine". Safe from any thread.
#include <map>
#include <string>

namespace engine {
class Runtime;
}

namespace engine::services {

class Analytics {
public:
    static bool enabled();
    static void SetEnabled(bool value);
    static bool deviceStatsEnabled();
    static void SetDeviceStatsEnabled(bool value);

    // Whether the event was taken (the service is on and the name is not empty).
    static bool CustomEvent(const std::string& name);
    static bool CustomEvent(const std::string& name, const std::map<std::string, std::string>& parameters);

    static void Reset();

    static void AddTo(Runtime& runtime);
};

}  // namespace engine::services
