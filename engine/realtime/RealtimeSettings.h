#pragma once
// Settings of the realtime room service client: which application it speaks for.
#include <memory>
#include <string>

namespace engine {
class Runtime;
}

namespace engine::realtime {

struct AppSettings {
    std::string appIdRealtime;
    std::string fixedRegion;
};

class RealtimeSettings {
public:
    // The client's settings object; none only when a test removes it.
    static RealtimeSettings* Instance();
    static void SetInstance(std::unique_ptr<RealtimeSettings> settings);
    static void Reset();
    static void AddTo(Runtime& runtime);

    // The application settings; none only when a test removes them.
    std::unique_ptr<AppSettings> appSettings = std::make_unique<AppSettings>();
};

}  // namespace engine::realtime
